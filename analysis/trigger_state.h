// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/texts.h"
#include "analysis/trigger.h"

#include <chrono>
#include <optional>
#include <string>

namespace analysis {

enum class TriggerState {
    Off, // every frame as it came
    Armed, // a mode that waits for a crossing, before it has seen a frame
    Waiting, // Normal, or Single armed: frames came, none crossed the level yet
    Triggered, // Auto or Normal: the last frame crossed it
    NotTriggered, // Auto: the last frame did not, and is shown as it came
    Stopped, // Single kept its frame
    PressArm, // Single not armed: from an earlier run, or chosen without "Arm"
};

// What the trigger is doing, in a word for the line over the trace. It is told
// the mode, "Arm", and for each frame the trigger looked at whether it crossed
// the level; the time since the last crossing goes with "Waiting for trigger".
class TriggerStatus {
public:
    using Time = std::chrono::system_clock::time_point;

    // A new mode starts afresh; the same mode again changes nothing.
    void setMode(TriggerMode mode);
    // Single waits for its crossing again; nothing in the other modes.
    void arm();
    void frame(Time at, bool crossed);

    TriggerState state() const { return state_; }
    std::optional<Time> lastTrigger() const { return lastTrigger_; }
    // "Waiting for trigger (12 s)", "Triggered", "Stopped: press Arm"...
    std::string text(Time now, const Translator& translator = {}) const;

private:
    TriggerMode mode_ = TriggerMode::Off;
    TriggerState state_ = TriggerState::Off;
    std::optional<Time> lastTrigger_;
};

// A time gone by in whole seconds, minutes or hours: "12 s", "5 min", "2 h".
std::string ElapsedText(std::chrono::system_clock::duration elapsed, const Translator& translator = {});

} // namespace analysis
