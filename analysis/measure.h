// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace analysis {

// The numbers of one frame, in board counts (0..255) and samples. Missing
// samples (-1) take no part; a frame with any is not valid to measure, nor is
// one whose answer was out of step (suspect samples: they may be another answer's).
struct Measurements {
    int missing = 0;
    int suspect = 0;
    bool valid = false; // no sample missing or suspect
    int counted = 0; // the values measured: the samples that came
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
