// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/status_row.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/controls.h"
#include "analysis/qt/flow_layout.h"
#include "analysis/qt/steady_label.h"

#include <QHBoxLayout>
#include <QTimer>

namespace analysis {

StatusRow::StatusRow(const Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->addWidget(SteadyLine(status_, "TriggerStatus"), 1);
    // What the window puts beside the line wraps where the row is narrow.
    beside_ = new FlowLayout;
    row_->addLayout(beside_);
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { showState(); });
}

void StatusRow::addBeside(QWidget* widget)
{
    beside_->addWidget(widget);
}

void StatusRow::show(Changes c)
{
    if (c.touch(Changes::kTrigger | Changes::kTriggerState))
        showState();
}

void StatusRow::setRecordingNote(const QString& note)
{
    recordingNote_ = note;
    showState();
}

void StatusRow::say(const QString& line)
{
    status_->setText(line);
}

QString StatusRow::text() const
{
    return status_->text();
}

void StatusRow::showState()
{
    const Viewer& viewer = bench_.viewer();
    const TriggerStatus& status = viewer.triggerStatus();
    const QString state = QString::fromStdString(status.text(std::chrono::system_clock::now(), WindowTranslator()));
    QString line = recordingNote_.isEmpty() ? state : tr("%1   %2").arg(state, recordingNote_);
    if (viewer.averaged()) {
        const QString mean = tr("average of %1").arg(viewer.averager().held());
        line = line.isEmpty() ? mean : line + QStringLiteral("; ") + mean;
    }
    Say(status_, line);
    const bool waiting = status.state() == TriggerState::Waiting;
    if (waiting != clock_->isActive())
        waiting ? clock_->start() : clock_->stop();
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_status_row.cpp"
