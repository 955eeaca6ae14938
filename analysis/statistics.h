// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/exact_sum.h"
#include "analysis/measure.h"
#include "analysis/quantities.h"
#include "analysis/readout.h"
#include "analysis/texts.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace analysis {

// One quantity over the frames since the last reset.
struct QuantityStatistics {
    std::optional<double> current; // the newest frame's, when it was whole and had one
    long kept = 0; // the whole frames that had one
    double min = 0, max = 0, mean = 0; // of those (0 while none)
    // Their standard deviation as an estimate of the spread (n - 1 under the
    // square), with two or more kept.
    std::optional<double> deviation;
};

// The statistics of every quantity of the frames taken, in the units
// ValuesOf gives with the rate and calibration of the last reset, and in room
// that does not grow with the frames. A frame not whole (a sample missing or
// another answer's) is counted and left out; a whole one without a period
// counts for the levels alone. Sums are exact (ExactSum), so that the numbers
// are the same to the last bit whatever order the frames came in.
class MeasurementStatistics {
public:
    explicit MeasurementStatistics(double sampleRateHz = 0, const Calibration& calibration = {});

    void take(const Measurements& m);
    // Nothing taken, in the same units.
    void reset();
    // Nothing taken, from now on in these units.
    void reset(double sampleRateHz, const Calibration& calibration);

    long frames() const { return frames_; } // taken since the reset
    long whole() const { return whole_; } // of those, whole
    QuantityStatistics of(Quantity q) const;
    double sampleRate() const { return rate_; }
    const Calibration& calibration() const { return calibration_; }

private:
    struct Running {
        std::optional<double> current;
        long kept = 0;
        double min = 0, max = 0;
        ExactSum sum, squares;
    };
    double rate_ = 0;
    Calibration calibration_;
    long frames_ = 0, whole_ = 0;
    std::array<Running, kQuantities> running_;
};

// A quantity's statistics in words: its name, then each number in one unit
// chosen for the row (as the readings choose it: ms or kHz when the format
// scales), all to the decimals that show six digits of the row's largest, "-"
// for what there is none of; n as "kept/frames".
struct StatisticsRow {
    std::string name;
    std::string current, min, max, mean, deviation;
    std::string count;
    std::string unit;
};
std::vector<StatisticsRow> StatisticsRows(const MeasurementStatistics& statistics, const ReadingFormat& format = {});

// The heads of a row's columns in the translator's language: "statistics"
// (over the names), "current", "min", "max", "mean", "standard deviation",
// "n", "unit".
std::array<std::string, 8> StatisticsHeads(const Translator& translator = {});

// What Ctrl+C copies of them, for the programs that read it: the heads on a
// line, then a line a quantity, tab between columns, in English with "." and
// s and Hz.
std::string StatisticsText(const MeasurementStatistics& statistics);

} // namespace analysis
