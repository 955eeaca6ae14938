// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "values/frame_check.h"

#include "values/record.h"

#include <algorithm>

namespace values {

FrameFault CheckFrame(std::span<const std::int16_t> samples, long long number, long long missing, long long suspect)
{
    if (number < 0)
        return FrameFault::NumberRange;
    if (samples.size() != static_cast<std::size_t>(kSamples))
        return FrameFault::SampleCount;
    if (!std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s >= -1 && s <= 255; }))
        return FrameFault::SampleRange;
    if (missing < 0 || missing > kSamples)
        return FrameFault::MissingRange;
    if (missing != std::count(samples.begin(), samples.end(), std::int16_t{-1}))
        return FrameFault::MissingCount;
    if (suspect < 0 || suspect > kSamples)
        return FrameFault::SuspectRange;
    // Only a sample that came can be suspected of being another cycle's answer.
    if (suspect > kSamples - missing)
        return FrameFault::SuspectCount;
    return FrameFault::None;
}

std::optional<std::chrono::system_clock::time_point> ClockTime(long long msSinceEpoch)
{
    using Clock = std::chrono::system_clock;
    constexpr auto earliest = std::chrono::ceil<std::chrono::milliseconds>(Clock::time_point::min().time_since_epoch());
    constexpr auto latest = std::chrono::floor<std::chrono::milliseconds>(Clock::time_point::max().time_since_epoch());
    if (msSinceEpoch < earliest.count() || msSinceEpoch > latest.count())
        return std::nullopt;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(msSinceEpoch)));
}

} // namespace values
