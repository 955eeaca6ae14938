// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/trigger_state.h"

#include <algorithm>

namespace analysis {

TriggerState StateOf(TriggerMode mode, Acquisition acquisition, Found found)
{
    const bool acquiring = acquisition != Acquisition::Halted;
    switch (mode) {
    case TriggerMode::Off: return TriggerState::Off;
    case TriggerMode::Single:
        // Its crossing disarmed it: the frame kept stays whatever runs after.
        if (found == Found::Crossing)
            return TriggerState::Stopped;
        if (acquisition == Acquisition::SingleArmed)
            return found == Found::Nothing ? TriggerState::Armed : TriggerState::Waiting;
        return acquiring ? TriggerState::NotArmed : TriggerState::PressArm;
    case TriggerMode::Auto:
    case TriggerMode::Normal:
        if (found == Found::Crossing)
            return TriggerState::Triggered;
        if (found == Found::Nothing)
            return acquiring ? TriggerState::Armed : TriggerState::Idle;
        // Normal waits only while frames come.
        return mode == TriggerMode::Normal && acquiring ? TriggerState::Waiting : TriggerState::NotTriggered;
    }
    return TriggerState::Off;
}

void TriggerStatus::setMode(TriggerMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    armed_ = false;
    found_ = Found::Nothing;
}

void TriggerStatus::arm()
{
    if (mode_ != TriggerMode::Single)
        return;
    armed_ = true;
    found_ = Found::Nothing;
}

Acquisition TriggerStatus::acquisition() const
{
    return armed_ ? Acquisition::SingleArmed : autoRuns_ ? Acquisition::Auto : Acquisition::Halted;
}

void TriggerStatus::frame(Time at, bool crossed)
{
    if (mode_ == TriggerMode::Single && !armed_)
        return;
    if (crossed)
        lastTrigger_ = at;
    if (mode_ == TriggerMode::Off)
        return;
    found_ = crossed ? Found::Crossing : Found::NoCrossing;
    if (mode_ == TriggerMode::Single && crossed)
        armed_ = false;
}

std::string TriggerStatus::text(Time now, const Translator& tr) const
{
    return StateText(state(), lastTrigger_, now, tr);
}

std::string StateText(TriggerState state, std::optional<TriggerStatus::Time> lastTrigger, TriggerStatus::Time now,
                      const Translator& tr)
{
    switch (state) {
    case TriggerState::Off: return tr.translate("analysis::TriggerStatus", "Trigger off");
    case TriggerState::Armed: return tr.translate("analysis::TriggerStatus", "Armed");
    case TriggerState::Waiting:
        if (!lastTrigger)
            return tr.translate("analysis::TriggerStatus", "Waiting for trigger");
        return Fill(tr.translate("analysis::TriggerStatus", "Waiting for trigger (%1)"),
                    {ElapsedText(now - *lastTrigger, tr)});
    case TriggerState::Triggered: return tr.translate("analysis::TriggerStatus", "Triggered");
    case TriggerState::NotTriggered: return tr.translate("analysis::TriggerStatus", "Not triggered");
    case TriggerState::Stopped: return tr.translate("analysis::TriggerStatus", "Stopped");
    case TriggerState::NotArmed: return tr.translate("analysis::TriggerStatus", "Not armed: press Arm");
    case TriggerState::PressArm: return tr.translate("analysis::TriggerStatus", "Stopped: press Arm");
    case TriggerState::Idle: return tr.translate("analysis::TriggerStatus", "Not acquiring");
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
