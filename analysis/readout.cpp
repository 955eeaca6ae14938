// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/readout.h"

#include <cmath>
#include <cstdio>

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

} // namespace

std::vector<Reading> Readings(const Measurements& m, double rate)
{
    const bool timed = rate > 0;
    std::vector<Reading> r{
        {"min", number(m.min), "counts"},   {"max", number(m.max), "counts"},
        {"mean", number(m.mean), "counts"}, {"peak-to-peak", number(m.peakToPeak), "counts"},
        {"RMS", number(m.rms), "counts"},   {"AC RMS", number(m.acRms), "counts"},
    };
    if (!m.period)
        r.push_back({"period", "-", timed ? "s" : "samples"});
    else if (timed) {
        const auto [value, unit] = seconds(*m.period / rate);
        r.push_back({"period", value, unit});
    } else
        r.push_back({"period", number(*m.period), "samples"});
    if (!m.period)
        r.push_back({"frequency", "-", timed ? "Hz" : "1/sample"});
    else
        r.push_back(timed ? Reading{"frequency", number(rate / *m.period), "Hz"}
                          : Reading{"frequency", number(1.0 / *m.period, 6), "1/sample"});
    r.push_back({"duty cycle", m.dutyCycle ? number(100 * *m.dutyCycle, 1) : "-", "%"});
    r.push_back({"missing", std::to_string(m.missing), "samples"});
    return r;
}

std::string ReadingsText(const std::vector<Reading>& readings)
{
    std::string text;
    for (const Reading& r : readings)
        text += r.name + '\t' + r.value + '\t' + r.unit + '\n';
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
