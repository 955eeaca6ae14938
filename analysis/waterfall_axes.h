// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/history.h"
#include "analysis/numbers.h"
#include "analysis/texts.h"

#include <span>
#include <string>
#include <string_view>

namespace analysis {

// What the waterfall's rows say down its left side, row 0 the newest at the
// top: frames back, or seconds back once the frames' times show a cycle.
inline constexpr Unit kFramesBackUnit{"frames back", 1};

// The frames' cycle from their times, oldest first: the mean time between the
// first and the last, in seconds; 0 when fewer than two have a time, a time
// is missing or the times do not rise.
double RowCycleSeconds(std::span<const History::Time> times);

// The time axis down `rows` rows: in s (ms...) back from the newest with a
// cycle, else in frames back; labels at the rows where their values fall.
Axis WaterfallTimeAxis(int rows, double cycleSeconds, int target);

// Where the pointer is on the waterfall, for its tooltip.
struct WaterfallPoint {
    int bin = 0;
    int points = 512; // of the transform
    double rateHz = 0;
    long frame = 0; // its number
    int back = 0; // frames before the newest
    double level = 0; // dB, or an amplitude in counts
    bool decibels = true;
};
// "bin 12, frame 58 (3 back): -42.0 dB", "140.6 Hz, frame 58 (newest): 0.12 V":
// the level to a tenth of a dB, or to the unit's digits of a tenth of a count.
std::string WaterfallPointText(const WaterfallPoint& at, const Calibration& calibration, std::string_view point = ".",
                               const Translator& translator = {});

} // namespace analysis
