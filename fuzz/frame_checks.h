// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"
#include "fuzz/require.h"
#include "values/record.h"

#include <algorithm>

namespace fuzz {

// What every reader promises of a frame it takes, wherever it came from: 513
// samples, each a count or -1 where none came, and a missing count that says
// how many of them are -1.
inline void RequireWholeFrameShape(const files::RecordedFrame& frame)
{
    Require(frame.samples.size() == static_cast<std::size_t>(values::kSamples), "a frame has 513 samples");
    Require(std::all_of(frame.samples.begin(), frame.samples.end(), [](std::int16_t s) { return s >= -1 && s <= 255; }),
            "every sample is a count from 0 to 255, or -1");
    const auto gaps = std::count(frame.samples.begin(), frame.samples.end(), std::int16_t{-1});
    Require(frame.missing == gaps, "the missing count is the number of -1 samples");
    Require(!frame.suspect || (*frame.suspect >= 0 && *frame.suspect <= values::kSamples),
            "the suspect count is 0..513");
    Require(frame.number >= 0, "the frame number is from 0");
}

} // namespace fuzz
