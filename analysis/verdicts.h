// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/history.h"
#include "analysis/limits.h"
#include "analysis/trigger.h"
#include "analysis/viewer.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace analysis {

// The bench's limits at work: the check in force, what each frame of the
// history came to (a byte a frame, kept beside the history from its oldest),
// the newest frame taken's verdict, and the counts. Frames are held to the
// mask as they are drawn, so while the mask holds them the trigger's
// settings are part of what they were judged by.
class Verdicts {
public:
    enum class Mark : std::uint8_t { Unjudged, Untested, Passed, Failed };

    const LimitCheck& check() const { return check_; }
    bool judging() const { return check_.judging(); }
    // The check to judge by, and how frames are drawn: when either judges
    // another way, every frame kept is judged again (the counts are theirs,
    // and there is no newest verdict until the next frame). True then.
    bool follow(LimitCheck check, const TriggerSettings& trigger, const History& history);

    // The frame the viewer has just taken into its history: judged, counted
    // and marked (true), or marked unjudged when nothing is checked. A frame
    // the viewer shows as it came is judged as the viewer drew it.
    // `measured`: the frame's own measurements (MeasureFrame).
    bool taken(const values::Frame& frame, const Measurements& measured, const Viewer& viewer, bool shownAsItCame);
    // A frame kept and not judged (yet): a file's, or one taken again, until the history is judged whole.
    void keptUnjudged(std::size_t kept);
    // The history as it is now, judged whole: the counts are its frames'.
    void judgeAll(const History& history);
    // The oldest marks dropped with their frames, down to `kept`.
    void fit(std::size_t kept);
    void clear();
    void resetCounts();

    // The newest frame taken's verdict; none when nothing is checked.
    const std::optional<Verdict>& last() const { return last_; }
    Mark mark(std::size_t i) const { return marks_[i]; }
    // The history's failing frames, oldest first.
    std::vector<std::size_t> failing() const;
    // The nearest failing frame before or after frame i.
    std::optional<std::size_t> failureBefore(std::size_t i) const;
    std::optional<std::size_t> failureAfter(std::size_t i) const;

private:
    LimitCheck check_;
    TriggerSettings trigger_;
    std::deque<Mark> marks_;
    std::optional<Verdict> last_;
};

} // namespace analysis
