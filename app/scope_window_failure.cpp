// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a failing frame sets off, wired to the scope: its log and the
// analysis window's status line, its stop of "Auto", its publishing, its
// data folder, and the setup the analysis window has in force.

#include "analysis/qt/window.h"
#include "app/actions.h"
#include "app/cycle.h"
#include "app/failure_actions.h"
#include "app/publishing.h"
#include "app/scope_window.h"

namespace app {

void ScopeWindow::wireFailureActions()
{
    failureActions_ = std::make_unique<FailureActions>();
    failureActions_->setDataFolder(dataDir_.path());
    FailureActions::Hooks hooks;
    hooks.log = [this](const QString& line) { dialogs_.log(line); };
    hooks.say = [this](const QString& line) {
        if (analysis_)
            analysis_->say(line);
    };
    // Stopped as Escape stops it; the failing frame stays shown while the last frames come.
    hooks.stopAuto = [this](const values::Frame& failing) {
        actions_->run(Actions::Held, [this] { cycle_->stopAuto(); });
        if (analysis_)
            analysis_->showFrame(failing);
    };
    hooks.publishAlarm = [this](const QByteArray& alarm) {
        if (publishing_)
            publishing_->publishAlarm(alarm);
        return publishing_ != nullptr;
    };
    failureActions_->setHooks(std::move(hooks));
    failureActions_->setSetup(
        [this] { return analysis_ ? analysis_->setup() : analysisSetup_.value_or(analysis::Setup{}); });
}

} // namespace app
