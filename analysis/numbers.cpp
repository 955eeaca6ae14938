// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace analysis {
namespace {

// Ticks that land on a range's ends, give or take the rounding of a division, count.
constexpr double kSlack = 1e-9;
// More decimals than a double holds would only print its rounding.
constexpr int kMostDecimals = 17;

// Step k of the 1-2-5 series: ..., 0.5, 1 (k = 0), 2, 5, 10, 20, ...
double seriesStep(int k)
{
    const int decade = k >= 0 ? k / 3 : -((-k + 2) / 3);
    const int mantissa[] = {1, 2, 5};
    return mantissa[k - 3 * decade] * std::pow(10.0, decade);
}

// As a double: a step far too fine for the range gives more ticks than an int holds.
double tickCount(double low, double high, double step)
{
    const double first = std::ceil(low / step - kSlack), last = std::floor(high / step + kSlack);
    return last >= first ? last - first + 1 : 0;
}

// A flat range widened to show ticks round its value.
std::pair<double, double> widened(double value)
{
    const double unit = value == 0 ? 1.0 : std::pow(10.0, std::floor(std::log10(std::abs(value))));
    return {value - unit, value + unit};
}

} // namespace

Ticks NiceTicks(double low, double high, int target)
{
    if (!std::isfinite(high - low)) // not finite, or further apart than a double holds
        return {1, 0, 0};
    if (low > high)
        std::swap(low, high);
    // No width, or less than a double can tell apart at this size.
    if (high - low <= std::max(std::abs(low), std::abs(high)) * 1e-12)
        std::tie(low, high) = widened((low + high) / 2);
    target = std::clamp(target, 2, kMostTicks);
    // From a decade below the even split upwards: the first step that fits is the finest.
    int k = 3 * static_cast<int>(std::floor(std::log10((high - low) / target))) - 3;
    while (tickCount(low, high, seriesStep(k)) > target)
        ++k;
    const double step = seriesStep(k);
    return {step, std::ceil(low / step - kSlack) * step, static_cast<int>(tickCount(low, high, step))};
}

Unit PickUnit(std::span<const Unit> units, double largest)
{
    const double size = std::abs(largest);
    if (size == 0 || !std::isfinite(size)) {
        const auto base = std::find_if(units.begin(), units.end(), [](const Unit& u) { return u.scale == 1; });
        return base != units.end() ? *base : units.front();
    }
    Unit chosen = units.front();
    for (const Unit& u : units)
        if (size >= u.scale * (1 - kSlack))
            chosen = u;
    return chosen;
}

namespace {

Axis scaledAxis(double low, double high, double perBase, std::span<const Unit> units, int target)
{
    const double lowBase = low / perBase, highBase = high / perBase;
    const Unit unit = PickUnit(units, std::max(std::abs(lowBase), std::abs(highBase)));
    return {unit, perBase * unit.scale, NiceTicks(lowBase / unit.scale, highBase / unit.scale, target)};
}

} // namespace

Axis TimeAxis(double lowSample, double highSample, double rateHz, int target)
{
    if (!(rateHz > 0) || !std::isfinite(rateHz))
        return {kSampleUnit, 1, NiceTicks(lowSample, highSample, target)};
    return scaledAxis(lowSample, highSample, rateHz, kTimeUnits, target);
}

Axis FrequencyAxis(double lowBin, double highBin, double hzPerBin, int target)
{
    if (!(hzPerBin > 0) || !std::isfinite(hzPerBin))
        return {kBinUnit, 1, NiceTicks(lowBin, highBin, target)};
    return scaledAxis(lowBin, highBin, 1 / hzPerBin, kFrequencyUnits, target);
}

Axis LevelAxis(double lowCount, double highCount, const Calibration& cal, int target)
{
    return {{"", 1}, 1 / cal.gain, NiceTicks(cal.value(lowCount), cal.value(highCount), target), cal.offset};
}

std::string UnitText(std::string_view name, const Translator& tr)
{
    // Each name literal where it is translated, for the translators' tool.
    if (name == "ns")
        return tr.translate("analysis::Readings", "ns");
    if (name == "\u00b5s")
        return tr.translate("analysis::Readings", "\u00b5s");
    if (name == "ms")
        return tr.translate("analysis::Readings", "ms");
    if (name == "s")
        return tr.translate("analysis::Readings", "s");
    if (name == "Hz")
        return tr.translate("analysis::Readings", "Hz");
    if (name == "kHz")
        return tr.translate("analysis::Readings", "kHz");
    if (name == "MHz")
        return tr.translate("analysis::Readings", "MHz");
    if (name == "samples")
        return tr.translate("analysis::Readings", "samples");
    if (name == "bin")
        return tr.translate("analysis::Readings", "bin");
    if (name == "counts")
        return tr.translate("analysis::Readings", "counts");
    return std::string(name); // a calibration's own unit, as its setup wrote it
}

int Decimals(double step)
{
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - kSlack)), 0, kMostDecimals);
}

std::string TickLabel(const Ticks& ticks, int i, std::string_view point)
{
    return Fixed(ticks.at(i), Decimals(ticks.step), point);
}

std::string Fixed(double value, int decimals, std::string_view point)
{
    if (!std::isfinite(value))
        return "-";
    char text[400]; // the whole part of the largest double, and the decimals
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::clamp(decimals, 0, kMostDecimals))
            .ptr;
    std::string out(text, end);
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1); // -0.0004 to three decimals is 0.000, not "-0.000"
    if (const auto dot = out.find('.'); dot != std::string::npos)
        out.replace(dot, 1, point);
    return out;
}

int SignificantDecimals(double size, int digits)
{
    if (!(size > 0) || !std::isfinite(size))
        return 0;
    return std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(size))));
}

std::string Rounded(double value, double resolution, std::string_view point)
{
    if (!std::isfinite(value))
        return "-";
    const int byResolution = resolution > 0 && std::isfinite(resolution) ? Decimals(resolution) : kMostDecimals;
    if (value == 0)
        return Fixed(0, byResolution == kMostDecimals ? 0 : byResolution, point);
    int decimals = std::min(byResolution, SignificantDecimals(std::abs(value)));
    // 99.996 to four digits rounds to 100.00: a digit more before the point, one fewer after it.
    const std::string shown = Fixed(std::abs(value), decimals);
    double size = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), size);
    if (size > 0)
        decimals = std::min(decimals, SignificantDecimals(size));
    return Fixed(value, decimals, point);
}

} // namespace analysis
