// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fuzz/require.h"
#include "values/frame.h"

#include <algorithm>

namespace fuzz {

// What every reader promises of a frame it takes, wherever it came from: 513
// samples (the frame's type holds no other number), each a count or -1 where
// none came, and a missing count that says how many of them are -1.
inline void RequireWholeFrameShape(const values::Frame& frame)
{
    static_assert(std::tuple_size_v<values::Samples> == values::kSamples, "a frame has 513 samples");
    Require(std::all_of(frame.samples.begin(), frame.samples.end(), [](std::int16_t s) { return s >= -1 && s <= 255; }),
            "every sample is a count from 0 to 255, or -1");
    const auto gaps = std::count(frame.samples.begin(), frame.samples.end(), std::int16_t{-1});
    Require(frame.missing == gaps, "the missing count is the number of -1 samples");
    Require(frame.suspect >= 0 && frame.suspect <= values::kSamples, "the suspect count is 0..513");
    Require(frame.number >= 0, "the frame number is from 0");
}

} // namespace fuzz
