// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/trend_axes.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace analysis {
namespace {

// Steps a clock reads, in seconds, finest first.
constexpr double kClockSteps[] = {1,   2,   5,    10,   15,   30,    60,    120,   300,
                                  600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};

std::tm LocalTime(double at)
{
    const auto seconds = static_cast<std::time_t>(std::floor(at));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

TrendTicks FrameTicks(double from, double to, int target)
{
    // Places count from 0, people from 1.
    const Ticks ticks = NiceTicks(from + 1, to + 1, target);
    TrendTicks out;
    for (int i = 0; i < ticks.count; ++i) {
        out.at.push_back(ticks.at(i) - 1);
        out.labels.push_back(TickLabel(ticks, i));
    }
    return out;
}

// The first step a clock reads, or the first 1-2-5 step, of at least `least`.
double StepOfAtLeast(double least, bool timed)
{
    if (timed)
        for (double step : kClockSteps)
            if (step >= least)
                return step;
    const double decade = std::pow(10, std::floor(std::log10(least)));
    for (double times : {1, 2, 5})
        if (decade * times >= least)
            return decade * times;
    return 10 * decade;
}

} // namespace

TrendFrame TrendFrameOf(const Trend& trend, bool timed, const TrendFrame& before)
{
    if (trend.empty())
        return before;
    const double from = trend.buckets().front().from, to = trend.buckets().back().to;
    const double step = StepOfAtLeast(std::max((to - from) / 8, timed ? 60.0 : 5.0), timed);
    TrendFrame f = before;
    f.from = std::floor(from / step) * step;
    f.to = (std::floor(to / step) + 1) * step;
    const auto [low, high] = trend.range().value_or(std::pair(before.low, before.high));
    const bool inside = low >= before.low && high <= before.high;
    if (!inside || (high - low) * 2 < before.high - before.low) {
        const double margin = high > low ? (high - low) / 10 : low != 0 ? std::abs(low) / 20 : 1;
        f.low = low - margin;
        f.high = high + margin;
    }
    return f;
}

std::string ClockText(double at, bool seconds)
{
    const std::tm local = LocalTime(at);
    char text[16];
    const std::size_t n = std::strftime(text, sizeof text, seconds ? "%H:%M:%S" : "%H:%M", &local);
    return std::string(text, n);
}

TrendTicks TrendTimeTicks(double from, double to, bool timed, int target)
{
    if (!timed)
        return FrameTicks(from, to, target);
    if (!(to >= from) || !std::isfinite(from) || !std::isfinite(to) || target < 1)
        return {};
    const auto fits = [&](double step) { return std::floor((to - from) / step) + 1 <= target; };
    double step = kClockSteps[std::size(kClockSteps) - 1];
    if (const auto* found = std::find_if(std::begin(kClockSteps), std::end(kClockSteps), fits);
        found != std::end(kClockSteps))
        step = *found;
    else
        step *= std::ceil((to - from) / step / target);
    // Round on the local clock: its offset from UTC where the axis begins.
    const double offset = static_cast<double>(LocalTime(from).tm_gmtoff);
    TrendTicks out;
    for (double at = std::ceil((from + offset) / step) * step - offset; at <= to; at += step) {
        out.at.push_back(at);
        out.labels.push_back(ClockText(at, step < 60));
    }
    return out;
}

TrendValueAxis TrendValueAxisOf(double low, double high, Quantity q, double rate, const Calibration& cal, int target)
{
    const ShownUnit unit = ShownUnitOf(q, std::max(std::abs(low), std::abs(high)), rate, cal, true);
    return {unit, NiceTicks(low / unit.scale, high / unit.scale, target)};
}

double TrendResolution(Quantity q, const Calibration& cal)
{
    return q == Quantity::Min || q == Quantity::Max || q == Quantity::PeakToPeak ? cal.size(1) : 0;
}

std::string TrendPointText(const TrendBucket& b, bool timed, const ShownUnit& unit, double resolution,
                           std::string_view point, const Translator& tr)
{
    std::string when;
    if (timed)
        when = ClockText(b.from, true) + (b.to != b.from ? " \u2013 " + ClockText(b.to, true) : std::string());
    else if (b.to != b.from)
        when = Fill(tr.translate("analysis::Trend", "frames %1 \u2013 %2"),
                    {std::to_string(std::lround(b.from) + 1), std::to_string(std::lround(b.to) + 1)});
    else
        when = Fill(tr.translate("analysis::Trend", "frame %1"), {std::to_string(std::lround(b.from) + 1)});
    const std::string name = UnitText(unit.name, tr);
    const auto shown = [&](double v) { return Rounded(v / unit.scale, resolution / unit.scale, point); };
    if (b.valued == 0)
        return Fill(tr.translate("analysis::Trend", "%1: no value (frames: %2)"), {when, std::to_string(b.frames)});
    if (b.frames == 1)
        return Fill(tr.translate("analysis::Trend", "%1: %2 %3"), {when, shown(b.last), name});
    std::string said = Fill(tr.translate("analysis::Trend", "%1: %2 to %3 %4, last %5 (frames: %6)"),
                            {when, shown(b.min), shown(b.max), name, shown(b.last), std::to_string(b.frames)});
    if (b.valued < b.frames)
        said += Fill(tr.translate("analysis::Trend", ", without a value: %1"), {std::to_string(b.frames - b.valued)});
    return said;
}

} // namespace analysis
