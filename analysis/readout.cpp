// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/readout.h"

#include "analysis/history.h"
#include "analysis/numbers.h"
#include "analysis/quantities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace analysis {
namespace {

// What one frame's value of each quantity is known to, in its unit: a count
// (in the calibration's unit) for the extremes and peak-to-peak, a count over
// the values measured for the mean and the RMS, a sample over the periods
// measured for the timing (the span of those periods is known to about a sample).
std::array<double, kQuantities> resolutions(const Measurements& m, const QuantityValues& v, const Calibration& cal)
{
    const double count = cal.size(1), ofMean = count / std::max(m.counted, 1);
    const double p = m.period.value_or(1), ofPeriods = 1.0 / std::max(m.periods, 1);
    const auto timing = [&](Quantity q) { return v[IndexOf(q)].value_or(0) * ofPeriods / p; };
    return {count,
            count,
            ofMean,
            count,
            ofMean,
            ofMean,
            timing(Quantity::Period),
            timing(Quantity::Frequency),
            m.period ? 100 * ofPeriods / p : 0};
}

// A number and its unit, never broken apart.
std::string withUnit(const std::string& number, std::string_view unit, const Translator& tr)
{
    return number + "\u00a0" + UnitText(unit, tr);
}

std::string CursorsAcross(const Cursors& c, double rate, std::string_view point, const Translator& tr)
{
    const double dx = c.x2 - c.x1;
    if (!(rate > 0)) {
        const auto at = [&](double x) { return withUnit(Rounded(x, 1, point), kSampleUnit.name, tr); };
        return Fill(tr.translate("analysis::Readings", "x1 %1, x2 %2, \u0394x %3"), {at(c.x1), at(c.x2), at(dx)});
    }
    // One unit for the three, so that they read alike: the one the largest keeps short.
    const Unit unit = TimeUnit(std::max({std::abs(c.x1), std::abs(c.x2), std::abs(dx)}) / rate);
    const auto at = [&](double x) {
        return withUnit(Rounded(x / rate / unit.scale, 1 / rate / unit.scale, point), unit.name, tr);
    };
    if (dx == 0)
        return Fill(tr.translate("analysis::Readings", "t1 %1, t2 %2, \u0394t %3"), {at(c.x1), at(c.x2), at(dx)});
    // A sample more or less between the cursors moves 1/Δt by itself over Δt (in samples).
    const double hz = rate / std::abs(dx);
    const Unit inHz = FrequencyUnit(hz);
    const std::string frequency =
        withUnit(Rounded(hz / inHz.scale, hz / std::abs(dx) / inHz.scale, point), inHz.name, tr);
    return Fill(tr.translate("analysis::Readings", "t1 %1, t2 %2, \u0394t %3, 1/\u0394t %4"),
                {at(c.x1), at(c.x2), at(dx), frequency});
}

std::string CursorsUp(const Cursors& c, const Calibration& cal, std::string_view point, const Translator& tr)
{
    const double count = cal.size(1);
    const auto value = [&](double v) { return withUnit(Rounded(v, count, point), cal.unit, tr); };
    // The difference without the offset: a large one would swallow its digits.
    return Fill(tr.translate("analysis::Readings", "y1 %1, y2 %2, \u0394y %3"),
                {value(cal.value(c.y1)), value(cal.value(c.y2)), value(cal.gain * (c.y2 - c.y1))});
}

} // namespace

std::vector<Reading> Readings(const Measurements& m, double rate, const Calibration& cal, const ReadingFormat& format)
{
    const QuantityValues v = ValuesOf(m, rate, cal);
    const std::array<double, kQuantities> resolution = resolutions(m, v, cal);
    std::vector<Reading> r;
    for (Quantity q : kAllQuantities) {
        const std::optional<double> value = v[IndexOf(q)];
        const ShownUnit unit = ShownUnitOf(q, value.value_or(0), rate, cal, format.scaled);
        r.push_back({NameOf(q),
                     value ? Rounded(*value / unit.scale, resolution[IndexOf(q)] / unit.scale, format.point) : "-",
                     unit.name});
    }
    r.push_back({"missing", std::to_string(m.missing), "samples"});
    return r;
}

std::string ReadingsText(const std::vector<Reading>& readings, const std::optional<CopiedHead>& head)
{
    std::string text;
    if (head)
        text = "frame\t" + (head->frame ? std::to_string(*head->frame) : std::string()) + "\ntime\t" +
            (head->time && *head->time != History::kNoTime ? IsoLocalTime(*head->time) : std::string()) +
            "\ntrigger\t" + head->trigger + '\n';
    if (head && !head->board.empty())
        text += "board\t" + head->board + '\n';
    for (const Reading& r : readings)
        text += r.name + '\t' + r.value + '\t' + r.unit + '\n';
    return text;
}

std::string IsoLocalTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(time).time_since_epoch().count();
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms - static_cast<long long>(seconds) * 1000));
    return text;
}

std::string BinText(int bin, int points, double rate, std::string_view point, const Translator& tr)
{
    if (rate > 0)
        return Fixed(bin * rate / points, 1, point) + " " + UnitText(kHertz.name, tr);
    return UnitText(kBinUnit.name, tr) + " " + std::to_string(bin);
}

std::string CursorText(const Cursors& c, double rate, const Calibration& cal, std::string_view point,
                       const Translator& tr)
{
    return CursorsAcross(c, rate, point, tr) + "\n" + CursorsUp(c, cal, point, tr);
}

} // namespace analysis
