// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/run_bar.h"

#include "analysis/qt/controls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

namespace analysis {

RunBar::RunBar(Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench),
      run_(Button(tr("Run"), "RunAuto", tr("Acquire a frame every 500 ms, as \"Auto\" does (F6)"))),
      stop_(Button(tr("Stop"), "StopAuto", tr("Stop \"Auto\" (Escape)"))),
      single_(Button(tr("Single"), "RunSingle",
                     tr("Keep the next frame that crosses the level, then stop (the trigger on Single, armed)"))),
      start_(Button(tr("Start"), "RunOnce", tr("Acquire one frame, as \"Start\" does (F5)"))),
      arm_(Button(tr("Arm"), "ArmSingle",
                  tr("Single: wait for the next frame that crosses the level (starts \"Auto\" if it is not "
                     "running)")))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : {run_, stop_, single_, start_, arm_})
        row->addWidget(button);
    row->addStretch();
    run_->setCheckable(true);
    single_->setCheckable(true);
    connect(single_, &QPushButton::clicked, this, [this] {
        TriggerSettings t = bench_.viewer().triggerSettings();
        t.mode = TriggerMode::Single;
        Bench::Batch once(bench_);
        bench_.setTrigger(t);
        bench_.armSingle();
        emit armed();
    });
    connect(arm_, &QPushButton::clicked, this, [this] {
        bench_.armSingle();
        emit armed();
    });
    // Until it has the scope's actions only "Arm" applies: the frames may come from elsewhere.
    for (QPushButton* button : {run_, stop_, single_, start_})
        button->setVisible(false);
}

void RunBar::setActions(const Actions& actions)
{
    for (auto [button, action] : {std::pair{run_, actions.run}, {stop_, actions.stop}, {start_, actions.start}}) {
        button->setVisible(action != nullptr);
        if (action)
            connect(button, &QPushButton::clicked, action, [this, action] {
                action->trigger();
                show(Changes::kTriggerState); // a click toggles the button: back to what is so
            });
    }
    single_->setVisible(actions.run != nullptr);
    show(Changes::kTriggerState);
}

void RunBar::show(Changes changes)
{
    if (!changes.touch(Changes::kTriggerState | Changes::kTrigger))
        return;
    run_->setChecked(bench_.viewer().triggerStatus().autoRunning());
    single_->setChecked(bench_.viewer().armed());
}

} // namespace analysis

#include "moc_run_bar.cpp"
