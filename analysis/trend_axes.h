// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/numbers.h"
#include "analysis/quantities.h"
#include "analysis/texts.h"
#include "analysis/trend.h"

#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// What a trend's chart says along its axes and under the pointer.

// What a trend's chart spans, held still while the trend grows inside it so
// that its axes are drawn again only now and then: across, from the first
// bucket to the last, out to whole steps of about an eighth of that (a minute
// either side of a single frame; a few frames either side when they are placed
// by their order); up, the values with a tenth of their range either side,
// kept while they stay inside it and fill half of it or more.
struct TrendFrame {
    double from = 0, to = 1, low = 0, high = 1;
    bool operator==(const TrendFrame&) const = default;
};
TrendFrame TrendFrameOf(const Trend& trend, bool timed, const TrendFrame& before);

// The ticks across a trend over [from, to]: for a timed one, on steps a clock
// reads (1, 2, 5, 10, 15 and 30 s, the same in minutes, 1, 2, 3, 6 and 12 h,
// days) at the local clock's round times, labelled "14:05" (with seconds,
// "14:05:30", on steps under a minute); for one placed by the order frames
// came in, on 1-2-5 steps of the frames, counted from 1. At most `target`.
struct TrendTicks {
    std::vector<double> at; // where, on the trend's own scale
    std::vector<std::string> labels;
};
TrendTicks TrendTimeTicks(double from, double to, bool timed, int target);

// A time (seconds since the epoch) on the local clock: "14:05" or "14:05:31".
std::string ClockText(double at, bool seconds);

// The values' axis over [low, high] (in ValuesOf's unit): the unit numbers.*
// shows them in (ms or kHz for times and frequencies with a rate) and ticks on
// 1-2-5 steps of it; tick i stands at ticks.at(i) * unit.scale.
struct TrendValueAxis {
    ShownUnit unit;
    Ticks ticks;
};
TrendValueAxis TrendValueAxisOf(double low, double high, Quantity q, double sampleRateHz,
                                const Calibration& calibration, int target);

// What the pointer over a bucket says: when (the span of its frames), and
// its value ("14:05:31: 1.002 kHz") or, over many frames, its least, greatest
// and last ("14:05:31 – 14:05:47: 0.998 to 1.005 kHz, last 1.002 (frames:
// 48)"), the frames without a value counted, or that it has none. Each
// value to `resolution` (in ValuesOf's unit; 0: four digits).
std::string TrendPointText(const TrendBucket& bucket, bool timed, const ShownUnit& unit, double resolution = 0,
                           std::string_view point = ".", const Translator& translator = {});
// What a quantity's values are known to: a count (in the unit) for the
// extremes and peak-to-peak; 0 for the rest, whose resolution each frame has
// of its own.
double TrendResolution(Quantity q, const Calibration& calibration);

} // namespace analysis
