// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/record.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

// One frame, the same for everyone who has one: the link that makes it, the
// recordings, sessions and references that keep it, the broker's payloads
// and the analysis window. No Qt: the link makes it.
namespace values {

using Samples = std::array<std::int16_t, kSamples>;

// The time of a frame whose source keeps none (a session's frames read back):
// shown as no time, never as the moment it stands for.
inline constexpr std::chrono::system_clock::time_point kNoTime{};

// One acquisition: the 513 samples (-1 where none came), how many of them did
// not come, how many came but may not be this cycle's answer, when it ended,
// and its number in its run. Whole when both counts are 0.
struct Frame {
    Samples samples{};
    int missing = 0;
    int suspect = 0;
    std::chrono::system_clock::time_point at = kNoTime;
    long number = 0;
    bool whole() const { return missing == 0 && suspect == 0; }
    bool operator==(const Frame&) const = default;
};

// How many samples did not come.
inline int MissingSamples(const Samples& samples)
{
    return static_cast<int>(std::count(samples.begin(), samples.end(), std::int16_t{-1}));
}

} // namespace values
