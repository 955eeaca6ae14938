// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

// What a frame read from outside must be before anyone takes it. A recording's
// row, a session's frame and a broker's payload all pass here, so that a frame
// one reader takes is never one another refuses. No Qt: the link may use it.
namespace values {

enum class FrameFault {
    None,
    NotATime, // no time, or text that is not one
    TimeRange, // a time the system clock cannot hold
    NumberRange, // a frame number below 0
    SampleCount, // not 513 samples
    SampleRange, // a sample not -1 (none came) or 0..255
    MissingRange, // a missing count not 0..513
    MissingCount, // a missing count that is not the number of -1 samples
    SuspectRange, // a suspect count not 0..513
    SuspectCount, // more suspect samples than samples that came
};

// The number and counts as written beside the samples; a suspect count of 0
// when the reader's format keeps none.
FrameFault CheckFrame(std::span<const std::int16_t> samples, long long number, long long missing, long long suspect);

// A time in milliseconds since the epoch on the system clock; nothing when the
// clock cannot hold it (its ticks are finer than milliseconds, so its range is
// a few centuries, not the whole of a 64-bit count of them).
std::optional<std::chrono::system_clock::time_point> ClockTime(long long msSinceEpoch);

} // namespace values
