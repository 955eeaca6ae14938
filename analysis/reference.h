// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/frame.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace analysis {

// The reference trace: a frame as it was shown, kept to compare the frames
// shown with, and the file it was read from or saved to (the one a setup names).
struct Reference {
    values::Frame frame;
    std::string path; // empty: kept from the frame shown and not saved since
    bool operator==(const Reference&) const = default;
};

// How far a live frame is from the reference kept: reference minus live, over
// the samples present (not -1) in both.
struct ReferenceDifference {
    int compared = 0; // samples present in both; 0: nothing to compare, the rest 0
    double maxAbs = 0; // the largest |reference - live|, in counts
    double rms = 0; // the root mean square of reference - live
    int worstSample = -1; // where maxAbs is (the first such); -1 with nothing compared
};

ReferenceDifference CompareWithReference(std::span<const std::int16_t> reference, std::span<const std::int16_t> live);
// reference - live a sample, for a trace of the difference; NaN where either is missing.
std::vector<double> ReferenceMinusLive(std::span<const std::int16_t> reference, std::span<const std::int16_t> live);

} // namespace analysis
