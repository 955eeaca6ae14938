// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/readout.h"

#include "analysis/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace analysis {
namespace {

std::string number(double v, int decimals = 3)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v); // "C" locale: the program never sets another for printf
    return text;
}

// Seconds in a unit a person reads at once.
std::pair<std::string, std::string> seconds(double s)
{
    if (std::abs(s) >= 1)
        return {number(s, 4), "s"};
    if (std::abs(s) >= 1e-3)
        return {number(s * 1e3, 4), "ms"};
    return {number(s * 1e6, 4), "us"};
}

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
        text = "frame\t" + std::to_string(head->frame) + "\ntime\t" + IsoLocalTime(head->time) + "\ntrigger\t" +
            head->trigger + '\n';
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

std::string BinText(int bin, int points, double rate, const Words& words)
{
    if (rate > 0)
        return number(bin * rate / points, 1) + " Hz";
    return words.bin + " " + std::to_string(bin);
}

std::string CursorText(double x1, double x2, double y1, double y2, double rate, const Words& words)
{
    std::string text;
    const double dx = x2 - x1;
    if (rate > 0) {
        const auto [a, au] = seconds(x1 / rate);
        const auto [b, bu] = seconds(x2 / rate);
        const auto [d, du] = seconds(dx / rate);
        text = "t1 " + a + " " + au + ", t2 " + b + " " + bu + ", \u0394t " + d + " " + du;
        if (dx != 0)
            text += ", 1/\u0394t " + number(std::abs(rate / dx), 3) + " Hz";
    } else {
        text = "x1 " + number(x1, 1) + ", x2 " + number(x2, 1) + ", \u0394 " + number(dx, 1) + " " + words.samples;
    }
    text += "    y1 " + number(y1, 1) + ", y2 " + number(y2, 1) + ", \u0394 " + number(y2 - y1, 1) + " " + words.counts;
    return text;
}

} // namespace analysis
