// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/verdicts.h"

#include <algorithm>
#include <utility>

namespace analysis {
namespace {

Verdicts::Mark markOf(const Verdict& verdict)
{
    using Mark = Verdicts::Mark;
    return !verdict.tested ? Mark::Untested : verdict.failed() ? Mark::Failed : Mark::Passed;
}

} // namespace

bool Verdicts::follow(LimitCheck check, const TriggerSettings& trigger, const History& history)
{
    const bool drawnAlike = !check.masking() || trigger == trigger_;
    if (check.sameTerms(check_) && drawnAlike)
        return false;
    const bool judged = judging() || check.judging();
    check_ = std::move(check);
    trigger_ = trigger;
    judgeAll(history);
    return judged;
}

// What the viewer computed for the frame it shows is the frame's own only
// when it shows the frame itself, not a mean with it.
bool Verdicts::taken(const values::Frame& frame, const Measurements& measured, const Viewer& viewer, bool shownAsItCame)
{
    const std::size_t kept = viewer.history().size();
    if (!judging()) {
        keptUnjudged(kept);
        return false;
    }
    last_ = shownAsItCame ? check_.judge(measured, viewer.drawn())
                          : check_.judgeAsDrawn(measured, frame.samples, viewer.triggerSettings());
    marks_.push_back(markOf(*last_));
    fit(kept);
    return true;
}

void Verdicts::keptUnjudged(std::size_t kept)
{
    marks_.push_back(Mark::Unjudged);
    fit(kept);
}

void Verdicts::judgeAll(const History& history)
{
    resetCounts();
    marks_.assign(history.size(), Mark::Unjudged);
    if (!judging())
        return;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const std::vector<std::int16_t> samples = history.samples(i);
        marks_[i] = markOf(check_.judgeAsDrawn(MeasureFrame(samples, history.suspect(i)), samples, trigger_));
    }
}

void Verdicts::fit(std::size_t kept)
{
    while (marks_.size() > kept)
        marks_.pop_front();
}

void Verdicts::clear()
{
    marks_.clear();
    last_.reset();
}

// The newest verdict goes with the counts: told again with them, it would be
// taken for a new one.
void Verdicts::resetCounts()
{
    check_.resetCounts();
    last_.reset();
}

std::vector<std::size_t> Verdicts::failing() const
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i] == Mark::Failed)
            at.push_back(i);
    return at;
}

std::optional<std::size_t> Verdicts::failureBefore(std::size_t i) const
{
    for (std::size_t k = std::min(i, marks_.size()); k-- > 0;)
        if (marks_[k] == Mark::Failed)
            return k;
    return std::nullopt;
}

std::optional<std::size_t> Verdicts::failureAfter(std::size_t i) const
{
    for (std::size_t k = i + 1; k < marks_.size(); ++k)
        if (marks_[k] == Mark::Failed)
            return k;
    return std::nullopt;
}

} // namespace analysis
