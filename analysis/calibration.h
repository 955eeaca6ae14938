// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <string>

namespace analysis {

// The board's counts in a unit of the person's own (volts at the probe, say):
// gain units a count, and the unit's value at count 0. Off, it is counts.
struct Calibration {
    double gain = 1;
    double offset = 0;
    std::string unit = "counts";

    // A reading in counts (a level, a mean) in the unit.
    double value(double counts) const { return offset + gain * counts; }
    // A size in counts (a peak-to-peak, an RMS of the changes, one count) in
    // the unit: no offset, and never below 0.
    double size(double counts) const { return std::abs(gain) * counts; }
    bool operator==(const Calibration&) const = default;
};

} // namespace analysis
