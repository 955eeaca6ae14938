// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/trigger_state.h"

#include <algorithm>

namespace analysis {

void TriggerStatus::setMode(TriggerMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    state_ = mode == TriggerMode::Off ? TriggerState::Off
        : mode == TriggerMode::Single ? TriggerState::PressArm
                                      : TriggerState::Armed;
}

void TriggerStatus::arm()
{
    if (mode_ == TriggerMode::Single)
        state_ = TriggerState::Armed;
}

void TriggerStatus::frame(Time at, bool crossed)
{
    if (crossed)
        lastTrigger_ = at;
    switch (mode_) {
    case TriggerMode::Off: break;
    case TriggerMode::Auto: state_ = crossed ? TriggerState::Triggered : TriggerState::NotTriggered; break;
    case TriggerMode::Normal: state_ = crossed ? TriggerState::Triggered : TriggerState::Waiting; break;
    case TriggerMode::Single:
        // Not armed, it looks at nothing.
        if (state_ == TriggerState::Armed || state_ == TriggerState::Waiting)
            state_ = crossed ? TriggerState::Stopped : TriggerState::Waiting;
        break;
    }
}

std::string TriggerStatus::text(Time now, const Translator& tr) const
{
    switch (state_) {
    case TriggerState::Off: return tr.translate("analysis::TriggerStatus", "Trigger off");
    case TriggerState::Armed: return tr.translate("analysis::TriggerStatus", "Armed");
    case TriggerState::Waiting:
        if (!lastTrigger_)
            return tr.translate("analysis::TriggerStatus", "Waiting for trigger");
        return Fill(tr.translate("analysis::TriggerStatus", "Waiting for trigger (%1)"),
                    {ElapsedText(now - *lastTrigger_, tr)});
    case TriggerState::Triggered: return tr.translate("analysis::TriggerStatus", "Triggered");
    case TriggerState::NotTriggered: return tr.translate("analysis::TriggerStatus", "Not triggered");
    case TriggerState::Stopped: return tr.translate("analysis::TriggerStatus", "Stopped");
    case TriggerState::PressArm: return tr.translate("analysis::TriggerStatus", "Stopped: press Arm");
    }
    return {};
}

std::string ElapsedText(std::chrono::system_clock::duration elapsed, const Translator& tr)
{
    using namespace std::chrono;
    // A clock set back makes no time go by.
    const long s = std::max(0L, static_cast<long>(duration_cast<seconds>(elapsed).count()));
    if (s < 60)
        return Fill(tr.translate("analysis::TriggerStatus", "%1 s"), {std::to_string(s)});
    if (s < 3600)
        return Fill(tr.translate("analysis::TriggerStatus", "%1 min"), {std::to_string(s / 60)});
    return Fill(tr.translate("analysis::TriggerStatus", "%1 h"), {std::to_string(s / 3600)});
}

} // namespace analysis
