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
    Armed, // acquiring, before the trigger has looked at a frame
    Waiting, // acquiring, Normal or Single armed: the last frame did not cross the level
    Triggered, // Auto or Normal: the last frame crossed it
    NotTriggered, // Auto, or Normal with nothing acquiring: the last frame did not
    Stopped, // Single kept its frame
    NotArmed, // Single not armed while "Auto" runs: it looks at no frame until "Arm"
    PressArm, // Single not armed and nothing acquiring: from an earlier run, or chosen without "Arm"
    Idle, // Auto or Normal with nothing acquiring, before the trigger has looked at a frame
};

// What feeds the trigger frames: nothing (halted), "Auto", or a Single armed (its
// "Arm" starts "Auto", and the shot stops it).
enum class Acquisition { Halted, Auto, SingleArmed };

// What the trigger found in the last frame it looked at since its mode was
// chosen or Single was armed.
enum class Found { Nothing, Crossing, NoCrossing };

// The state from what the acquisition is doing and what the trigger found:
// the one place the line over the trace is decided.
TriggerState StateOf(TriggerMode mode, Acquisition acquisition, Found found);

// What the trigger is doing, in a word for the line over the trace. It is told
// the mode, "Arm", whether "Auto" runs, and for each frame the trigger looked
// at whether it crossed the level; the time since the last crossing goes with
// "Waiting for trigger".
class TriggerStatus {
public:
    using Time = std::chrono::system_clock::time_point;

    // A new mode starts afresh; the same mode again changes nothing.
    void setMode(TriggerMode mode);
    // Single waits for its crossing again; nothing in the other modes.
    void arm();
    // Whether "Auto" runs. Until told, frames are taken to be coming.
    void setAutoRunning(bool runs) { autoRuns_ = runs; }
    bool autoRunning() const { return autoRuns_; }
    // A frame the trigger looked at. Single not armed looks at none; its
    // crossing disarms it.
    void frame(Time at, bool crossed);

    Acquisition acquisition() const;
    Found found() const { return found_; }
    TriggerState state() const { return StateOf(mode_, acquisition(), found_); }
    std::optional<Time> lastTrigger() const { return lastTrigger_; }
    // "Waiting for trigger (12 s)", "Triggered", "Stopped: press Arm"...
    std::string text(Time now, const Translator& translator = {}) const;

private:
    TriggerMode mode_ = TriggerMode::Off;
    bool armed_ = false;
    bool autoRuns_ = true;
    Found found_ = Found::Nothing;
    std::optional<Time> lastTrigger_;
};

// A state in words; `lastTrigger` goes with "Waiting for trigger".
std::string StateText(TriggerState state, std::optional<TriggerStatus::Time> lastTrigger, TriggerStatus::Time now,
                      const Translator& translator = {});

// A time gone by in whole seconds, minutes or hours: "12 s", "5 min", "2 h".
std::string ElapsedText(std::chrono::system_clock::duration elapsed, const Translator& translator = {});

} // namespace analysis
