// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/status_row.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/controls.h"
#include "analysis/qt/flow_layout.h"
#include "analysis/qt/steady_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace analysis {

StatusRow::StatusRow(Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    row_ = new QHBoxLayout;
    row_->addWidget(SteadyLine(status_, "TriggerStatus"), 1);
    // What the window puts beside the line wraps where the row is narrow.
    beside_ = new FlowLayout;
    row_->addLayout(beside_);
    column->addLayout(row_);
    // A line of its own: beside the status line and the setup's buttons, the
    // counts and what the frame shown failed would make the window wider than
    // it can be, or be cut short.
    countsRow_ = new QWidget;
    auto* counts = new QHBoxLayout(countsRow_);
    counts->setContentsMargins(0, 0, 0, 0);
    // A failure said at its longest wraps, as the history's line does: cut
    // short, it would not say which limit failed.
    SteadyLabel* countsLine = SteadyLine(counts_, "LimitCounts", 150);
    countsLine->wrapLines();
    counts->addWidget(countsLine, 1);
    auto* reset = Button(tr("Reset counts"), "ResetLimitCounts",
                         tr("Counts the frames judged by the limits and the mask from now on"));
    // The failing frames are marked along the history's slider: beside it, these left it too short.
    previousFailure_ = Button(tr("Previous failure"), "PreviousFailure", tr("The last failing frame before this one"));
    nextFailure_ = Button(tr("Next failure"), "NextFailure", tr("The first failing frame after this one"));
    for (QPushButton* b : {reset, previousFailure_, nextFailure_})
        counts->addWidget(b);
    countsRow_->setVisible(false);
    column->addWidget(countsRow_);
    connect(reset, &QPushButton::clicked, this, [this] { bench_.resetLimitCounts(); });
    connect(previousFailure_, &QPushButton::clicked, this, [this] { bench_.showPreviousFailure(); });
    connect(nextFailure_, &QPushButton::clicked, this, [this] { bench_.showNextFailure(); });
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
    if (c.touch(Changes::kHistory | Changes::kShown | Changes::kVerdict))
        showCounts();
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

QString StatusRow::countsText() const
{
    return countsRow_->isHidden() ? QString() : counts_->text();
}

// Shown or hidden only when what frames are judged by changes, never with a frame.
void StatusRow::showCounts()
{
    const LimitCheck& check = bench_.limitCheck();
    if (countsRow_->isHidden() == check.judging())
        countsRow_->setVisible(check.judging());
    QString line = tr("Limits: %1 tested, %2 failed").arg(check.tested()).arg(check.failed());
    if (check.untested() > 0)
        line += tr(", %1 not whole").arg(check.untested());
    if (const QString verdict = verdictText(); !verdict.isEmpty())
        line += QStringLiteral("; ") + verdict;
    Say(counts_, line);
    previousFailure_->setEnabled(bench_.previousFailure().has_value());
    nextFailure_->setEnabled(bench_.nextFailure().has_value());
}

// Whether the frame shown passed, or the first limit it failed and how many more.
QString StatusRow::verdictText() const
{
    const std::optional<Verdict> verdict = bench_.shownVerdict();
    if (!verdict || !verdict->tested)
        return {};
    if (!verdict->failed())
        return tr("limits passed");
    const LimitCheck& check = bench_.limitCheck();
    const QString first =
        QString::fromStdString(FailureText(verdict->failures.front(), check.mask(), check.sampleRate(),
                                           check.calibration(), WindowDecimalPoint(), WindowTranslator()));
    const int more = static_cast<int>(verdict->failures.size()) - 1;
    return more > 0 ? tr("failed: %1 (and %n more)", nullptr, more).arg(first) : tr("failed: %1").arg(first);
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
