// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

// Min, max, mean and the two RMS values of the samples that came.
void MeasureLevels(const std::vector<double>& v, Measurements& m)
{
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    m.min = *lo;
    m.max = *hi;
    m.peakToPeak = m.max - m.min;
    double sum = 0, squares = 0;
    for (double x : v) {
        sum += x;
        squares += x * x;
    }
    const double n = static_cast<double>(v.size());
    m.mean = sum / n;
    m.rms = std::sqrt(squares / n);
    double ac = 0;
    for (double x : v)
        ac += (x - m.mean) * (x - m.mean);
    m.acRms = std::sqrt(ac / n);
}

struct Crossings {
    std::vector<double> rising, falling; // in samples, with the fraction where the line crosses
};

// Rising and falling crossings of the mean, each at the sample where the
// signal is past the band: a Schmitt trigger around the mean.
Crossings CrossingsOfTheMean(const std::vector<double>& v, double mean, double hysteresis)
{
    Crossings c;
    const double high = mean + hysteresis, low = mean - hysteresis;
    int state = v[0] > mean ? 1 : -1;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (state < 0 && v[i] >= high) {
            state = 1;
            // Where the line from the previous sample crosses the mean: sub-sample timing.
            const double t = v[i] == v[i - 1] ? 0 : (mean - v[i - 1]) / (v[i] - v[i - 1]);
            c.rising.push_back(static_cast<double>(i - 1) + std::clamp(t, 0.0, 1.0));
        } else if (state > 0 && v[i] <= low) {
            state = -1;
            const double t = v[i] == v[i - 1] ? 0 : (v[i - 1] - mean) / (v[i - 1] - v[i]);
            c.falling.push_back(static_cast<double>(i - 1) + std::clamp(t, 0.0, 1.0));
        }
    }
    return c;
}

void MeasureTiming(const Crossings& c, Measurements& m)
{
    const std::vector<double>& rising = c.rising;
    if (rising.size() < 2)
        return;
    m.periods = static_cast<int>(rising.size() - 1);
    m.period = (rising.back() - rising.front()) / m.periods;
    // Above the mean from each rising crossing to the next falling one, over whole periods.
    double above = 0;
    int periods = 0;
    for (std::size_t k = 0; k + 1 < rising.size(); ++k) {
        const auto fall = std::upper_bound(c.falling.begin(), c.falling.end(), rising[k]);
        if (fall == c.falling.end() || *fall > rising[k + 1])
            continue;
        above += *fall - rising[k];
        ++periods;
    }
    if (periods > 0)
        m.dutyCycle = above / (periods * *m.period);
}

} // namespace

Measurements Measure(std::span<const std::int16_t> samples, double hysteresis)
{
    Measurements m;
    std::vector<double> v;
    v.reserve(samples.size());
    for (std::int16_t s : samples)
        if (s == kOutsideSample)
            ++m.outside;
        else if (s < 0)
            ++m.missing;
        else
            v.push_back(s);
    m.valid = m.missing == 0 && !v.empty();
    m.counted = static_cast<int>(v.size());
    if (v.empty())
        return m;
    MeasureLevels(v, m);
    MeasureTiming(CrossingsOfTheMean(v, m.mean, hysteresis), m);
    return m;
}

Measurements MeasureFrame(std::span<const std::int16_t> samples, int suspect)
{
    Measurements m = Measure(samples);
    m.suspect = suspect;
    m.valid = m.valid && suspect == 0;
    return m;
}

} // namespace analysis
