// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/texts.h"

#include <span>
#include <string>
#include <string_view>

namespace analysis {

// Numbers as a person reads them: axis ticks on 1-2-5 steps, times and
// frequencies in the unit that keeps them short, and readouts with the digits
// that mean something and no more. The decimal mark is given: the locale's on
// screen, "." in what is copied or exported.

// Ticks at step, 2 step, ... within a range: tick i is at first + i * step.
struct Ticks {
    double step = 1; // 1, 2 or 5 times a power of ten
    double first = 0; // the lowest multiple of step in the range
    int count = 0;
    double at(int i) const { return first + i * step; }
    bool operator==(const Ticks&) const = default;
};

// The finest 1-2-5 step that puts at most `target` ticks (2 to kMostTicks) in
// [low, high]. A range of no width (a flat line) is widened by one unit of
// its leading digit either way (by 1 round 0); a range that is not finite has no ticks.
inline constexpr int kMostTicks = 1000;
Ticks NiceTicks(double low, double high, int target);

// A unit and the base units (s, Hz) in one of it.
struct Unit {
    const char* name;
    double scale;
    // By the name's letters: a calibration's unit is no literal of these tables.
    bool operator==(const Unit& other) const
    {
        const auto text = [](const char* n) { return n ? std::string_view(n) : std::string_view(); };
        return text(name) == text(other.name) && scale == other.scale;
    }
};
inline constexpr Unit kSeconds{"s", 1}, kHertz{"Hz", 1};
inline constexpr Unit kTimeUnits[] = {{"ns", 1e-9}, {"\u00b5s", 1e-6}, {"ms", 1e-3}, kSeconds};
inline constexpr Unit kFrequencyUnits[] = {kHertz, {"kHz", 1e3}, {"MHz", 1e6}};
// Axes and values without a rate: sample indices and bins.
inline constexpr Unit kSampleUnit{"samples", 1};
inline constexpr Unit kBinUnit{"bin", 1};

// The largest of `units` (smallest first) in which `largest` (in base units)
// still reads 1 or more, so that numbers up to it read 1..999; the smallest
// for anything below, the base unit for 0.
Unit PickUnit(std::span<const Unit> units, double largest);
inline Unit TimeUnit(double seconds)
{
    return PickUnit(kTimeUnits, seconds);
}
inline Unit FrequencyUnit(double hz)
{
    return PickUnit(kFrequencyUnits, hz);
}

// An axis drawn in samples, bins or counts and labelled in `unit`: tick t of
// the labels sits at (t - origin) * perUnit on the axis.
struct Axis {
    Unit unit;
    double perUnit = 1; // negative where the labels fall as the axis rises
    Ticks ticks;
    double origin = 0; // the labels' value where the axis is at 0
    double at(int i) const { return (ticks.at(i) - origin) * perUnit; }
    bool operator==(const Axis&) const = default;
};
// Samples [low, high] in s, ms, µs or ns once the rate is known, else in samples.
Axis TimeAxis(double lowSample, double highSample, double rateHz, int target);
// Bins [low, high] in Hz, kHz or MHz once a bin's width is known, else in bins.
Axis FrequencyAxis(double lowBin, double highBin, double hzPerBin, int target);

// Counts [low, high] in the calibration's unit (counts without one): ticks on
// 1-2-5 steps of the unit, each at the count whose value it says. The unit is
// the calibration's own, not one of the program's: its name here is empty.
Axis LevelAxis(double lowCount, double highCount, const Calibration& calibration, int target);

// A unit's name in the person's language.
std::string UnitText(std::string_view name, const Translator& translator = {});

// The decimals that show a step (or a resolution) of `step`: 0.5 needs 1, 0.02 needs 2, 5 none.
int Decimals(double step);
// Tick i with the decimals its step needs, all ticks alike.
std::string TickLabel(const Ticks& ticks, int i, std::string_view point = ".");
// `value` with `decimals` decimals (rounded, never cut), and no sign on a zero.
std::string Fixed(double value, int decimals, std::string_view point = ".");

// The digits a value measured to `resolution` has: its last digit no finer
// than the resolution, no more than kSignificant digits in all, yet every digit
// of its whole part: 127.4932 to 0.002 reads "127.5", 51234.2 to 0.1 "51234".
// Without a resolution (0), the significant digits alone; "-" when not finite.
inline constexpr int kSignificant = 4;
std::string Rounded(double value, double resolution, std::string_view point = ".");
// The decimals that show `digits` significant digits of a number this size
// (its whole part always in full: never below 0); 0 for 0.
int SignificantDecimals(double size, int digits = kSignificant);

} // namespace analysis
