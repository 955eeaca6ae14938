// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench's limits and mask: what frames are judged by, the verdicts, and
// stepping from failure to failure.

#include "analysis/bench.h"

#include <utility>

namespace analysis {

void Bench::setLimits(const Limits& limits)
{
    if (limits == limits_)
        return;
    limits_ = limits;
    recheck_ = true;
    changed(Changes::kVerdict);
}

void Bench::setMask(const MaskSettings& mask)
{
    if (mask == mask_)
        return;
    mask_ = mask;
    recheck_ = true;
    changed(Changes::kVerdict);
}

void Bench::resetLimitCounts()
{
    verdicts_.resetCounts();
    changed(Changes::kVerdict);
}

// The check reads them once the change is told (changed()).
Changes Bench::followCheck()
{
    LimitCheck check(limits_, mask_, viewer_.sampleRate(), viewer_.calibration());
    if (const auto& reference = overlays_.reference())
        check.setReference({reference->frame.samples.begin(), reference->frame.samples.end()});
    const bool judgedAgain = verdicts_.follow(std::move(check), viewer_.triggerSettings(), viewer_.history());
    return judgedAgain ? Changes::kVerdict : Changes{};
}

std::optional<Verdict> Bench::shownVerdict() const
{
    if (!verdicts_.judging() || !viewer_.haveFrame())
        return std::nullopt;
    if (viewer_.averaged())
        return verdicts_.last();
    return verdicts_.check().verdictOf(viewer_.measurements(), viewer_.drawn());
}

std::optional<std::size_t> Bench::previousFailure() const
{
    const auto at = viewer_.position();
    return at ? verdicts_.failureBefore(*at) : std::nullopt;
}

std::optional<std::size_t> Bench::nextFailure() const
{
    const auto at = viewer_.position();
    return at ? verdicts_.failureAfter(*at) : std::nullopt;
}

bool Bench::showPreviousFailure()
{
    const auto at = previousFailure();
    return at && show(*at);
}

bool Bench::showNextFailure()
{
    const auto at = nextFailure();
    return at && show(*at);
}

bool Bench::maskFromMean()
{
    if (!viewer_.averaged())
        return false;
    keepReference();
    return true;
}

// Frames that came all at once are judged once they are all in, and none of
// them is the newest verdict: nothing acts on frames that are not new.
Changes Bench::judgedWhole()
{
    verdicts_.judgeAll(viewer_.history());
    return verdicts_.judging() ? Changes::kVerdict : Changes{};
}

} // namespace analysis
