// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

enum class Edge { Rising, Falling };
enum class TriggerMode { Off, Auto, Normal, Single };

struct TriggerSettings {
    TriggerMode mode = TriggerMode::Off;
    Edge edge = Edge::Rising;
    double level = 128; // board counts
    double hysteresis = 3; // counts: the signal must have been this far on the other side first
    int position = 128; // where in the shown frame the crossing sits, in samples
    bool operator==(const TriggerSettings&) const = default;
};

// The first crossing of the level in the frame's direction: the index of the
// first sample at or past the level after the signal was beyond the band on
// the other side. None when there is no such crossing (or a sample is missing
// on the way).
std::optional<int> FindCrossing(std::span<const std::int16_t> samples, Edge edge, double level, double hysteresis);

// The frame shifted so that sample `crossing` is at `position`; what falls
// outside the frame is missing (-1).
std::vector<std::int16_t> Align(std::span<const std::int16_t> samples, int crossing, int position);

// The frame as the trigger shows it: aligned on its first crossing, or as it
// came when the trigger is off or the frame has none. A frame from the history
// is shown this way too, whatever the mode.
struct Aligned {
    bool triggered = false; // aligned on a crossing
    std::vector<std::int16_t> shown;
    // Shown samples [from, to) came from the frame; the rest lie outside it.
    std::size_t from = 0, to = 0;
};
Aligned AlignOnTrigger(std::span<const std::int16_t> frame, const TriggerSettings& settings);

// What the trigger makes of a frame: whether it replaces the one shown, how
// (aligned or as it came), and whether a single shot has been taken.
struct TriggerDecision {
    bool show = false;
    bool triggered = false; // aligned on a crossing
    bool singleDone = false; // Single kept its frame: stop "Auto", disarm
    std::vector<std::int16_t> shown;
    std::size_t from = 0, to = 0; // as in Aligned
};

class Trigger {
public:
    void setSettings(const TriggerSettings& settings);
    const TriggerSettings& settings() const { return settings_; }
    // Single waits for the next frame with a crossing.
    void arm() { armed_ = true; }
    bool armed() const { return armed_; }

    TriggerDecision accept(std::span<const std::int16_t> frame);

private:
    TriggerSettings settings_;
    bool armed_ = false;
};

} // namespace analysis
