// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace analysis {

// A sample the board did not send, and one that an alignment on the trigger
// left outside the frame it was drawn from (a mean: outside every frame in it).
inline constexpr std::int16_t kMissingSample = -1, kOutsideSample = -2;

// The numbers of one frame, in board counts (0..255) and samples. Missing
// samples and those outside the frame take no part; a frame with a missing one
// is not valid to measure, nor is one whose answer was out of step (suspect
// samples: they may be another answer's). Outside the frame is no fault.
struct Measurements {
    int missing = 0;
    int outside = 0;
    int suspect = 0;
    bool valid = false; // no sample missing or suspect
    int counted = 0; // the values measured: the samples present
    int periods = 0; // whole periods between the first and the last rising crossing
    double min = 0, max = 0, mean = 0, peakToPeak = 0;
    double rms = 0; // of the values
    double acRms = 0; // of the values less their mean
    std::optional<double> period; // in samples: between crossings of the mean in one direction
    std::optional<double> dutyCycle; // the share of whole periods spent above the mean, 0..1
};

// Crossings of the mean count only once the signal has left a band of
// `hysteresis` counts around it, so noise does not make extra ones.
Measurements Measure(std::span<const std::int16_t> samples, double hysteresis = 2.0);
// The same for a frame of which `suspect` samples may not be its own answer.
Measurements MeasureFrame(std::span<const std::int16_t> samples, int suspect);

} // namespace analysis
