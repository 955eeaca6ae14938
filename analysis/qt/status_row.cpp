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
    // What autoset said stands while the trigger and spectrum it left do.
    if (c.touch(Changes::kTrigger | Changes::kTriggerState | Changes::kSpectrum))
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
    const auto add = [&line](const QString& part) {
        line = line.isEmpty() ? part : line + QStringLiteral("; ") + part;
    };
    if (viewer.averaged())
        add(tr("average of %1").arg(viewer.averager().held()));
    // What autoset set is longer than the room beside the setup's buttons: the
    // tip has all of it (wrapped, the line would take the trace's height).
    const std::string said = bench_.autosetSaid();
    if (!said.empty())
        add(QString::fromStdString(said));
    Say(status_, line);
    if (const QString tip = said.empty() ? QString() : line; tip != status_->toolTip())
        status_->setToolTip(tip);
    const bool waiting = status.state() == TriggerState::Waiting;
    if (waiting != clock_->isActive())
        waiting ? clock_->start() : clock_->stop();
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_status_row.cpp"
