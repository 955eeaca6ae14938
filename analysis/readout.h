// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/measure.h"
#include "analysis/spectrum.h"

#include <string>
#include <vector>

namespace analysis {

// A measurement as a person reads it and as Ctrl+C copies it.
struct Reading {
    std::string name; // min, max, mean, peak-to-peak, RMS, AC RMS, period, frequency, duty cycle, missing
    std::string value; // "." as the decimal point; "-" when there is none
    std::string unit;
};

// The measurements in that order; period and frequency in samples (1/sample)
// or, with a sample rate in Hz, in s and Hz.
std::vector<Reading> Readings(const Measurements& m, double sampleRateHz);

// One line a reading: name, a tab, the value, a tab, the unit.
std::string ReadingsText(const std::vector<Reading>& readings);

// The words the two texts below put after their numbers; a window in another
// language gives its own.
struct Words {
    std::string bin = "bin", samples = "samples", counts = "counts";
};

// Where bin k of an n-point spectrum lies: "bin 12", or "140.6 Hz" with a rate.
std::string BinText(int bin, int points, double sampleRateHz, const Words& words = {});

// The cursors' values and differences: Δ samples (or Δt and 1/Δt) and Δ value.
std::string CursorText(double x1, double x2, double y1, double y2, double sampleRateHz, const Words& words = {});

} // namespace analysis
