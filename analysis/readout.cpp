// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/readout.h"

#include "analysis/history.h"
#include "analysis/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace analysis {
namespace {

// A time or frequency `base` (in s or Hz) known to `resolution`, in the unit the format takes.
Reading scaledReading(const char* name, double base, double resolution, const Unit& baseUnit, const Unit& shortUnit,
                      const ReadingFormat& format)
{
    const Unit& unit = format.scaled ? shortUnit : baseUnit;
    return {name, Rounded(base / unit.scale, resolution / unit.scale, format.point), unit.name};
}

// Period and frequency: in samples without a rate, else in time and frequency.
std::vector<Reading> timing(const Measurements& m, double rate, const ReadingFormat& format)
{
    const bool timed = rate > 0;
    if (!m.period)
        return {{"period", "-", timed ? "s" : "samples"}, {"frequency", "-", timed ? "Hz" : "1/sample"}};
    // The span of the periods measured is known to about a sample.
    const double p = *m.period, resolution = 1.0 / std::max(m.periods, 1);
    if (!timed)
        return {{"period", Rounded(p, resolution, format.point), "samples"},
                {"frequency", Rounded(1 / p, resolution / (p * p), format.point), "1/sample"}};
    const double seconds = p / rate, hz = rate / p;
    return {scaledReading("period", seconds, resolution / rate, kSeconds, TimeUnit(seconds), format),
            scaledReading("frequency", hz, hz * resolution / p, kHertz, FrequencyUnit(hz), format)};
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
    const double count = cal.size(1), ofMean = count / std::max(m.counted, 1);
    const auto level = [&](const char* name, double value, double resolution) {
        return Reading{name, m.counted ? Rounded(value, resolution, format.point) : "-", cal.unit};
    };
    const double low = cal.value(m.min), high = cal.value(m.max), mean = cal.value(m.mean), ac = cal.size(m.acRms);
    std::vector<Reading> r{
        level("min", std::min(low, high), count),
        level("max", std::max(low, high), count),
        level("mean", mean, ofMean),
        level("peak-to-peak", cal.size(m.peakToPeak), count),
        level("RMS", std::sqrt(mean * mean + ac * ac), ofMean), // of the values in the unit: their mean and AC RMS
        level("AC RMS", ac, ofMean),
    };
    for (Reading& t : timing(m, rate, format))
        r.push_back(std::move(t));
    const double dutyResolution = m.period ? 100 / (std::max(m.periods, 1) * *m.period) : 0;
    r.push_back({"duty cycle", m.dutyCycle ? Rounded(100 * *m.dutyCycle, dutyResolution, format.point) : "-", "%"});
    r.push_back({"missing", std::to_string(m.missing), "samples"});
    return r;
}

std::string ReadingsText(const std::vector<Reading>& readings, const std::optional<CopiedHead>& head)
{
    std::string text;
    if (head)
        text = "frame\t" + (head->frame ? std::to_string(*head->frame) : std::string()) + "\ntime\t" +
            (head->time && *head->time != values::kNoTime ? IsoLocalTime(*head->time) : std::string()) + "\ntrigger\t" +
            head->trigger + '\n';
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
