// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fftw3.h>

namespace analysis {

std::vector<double> WindowWeights(WindowFunction window, int n)
{
    std::vector<double> w(static_cast<std::size_t>(n), 1.0);
    const double twoPi = 2 * std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        // Periodic forms (over n, not n - 1): the spectrum analyser's usual choice.
        const double x = static_cast<double>(i) / n;
        double v = 1.0;
        switch (window) {
        case WindowFunction::Rectangular: break;
        case WindowFunction::Hann: v = 0.5 - 0.5 * std::cos(twoPi * x); break;
        case WindowFunction::Hamming: v = 0.54 - 0.46 * std::cos(twoPi * x); break;
        case WindowFunction::BlackmanHarris:
            v = 0.35875 - 0.48829 * std::cos(twoPi * x) + 0.14128 * std::cos(2 * twoPi * x) -
                0.01168 * std::cos(3 * twoPi * x);
            break;
        }
        w[static_cast<std::size_t>(i)] = v;
    }
    return w;
}

SpectrumAnalyser::SpectrumAnalyser(int points)
    : points_(points),
      in_(fftw_alloc_real(static_cast<std::size_t>(points))),
      out_(fftw_alloc_complex(static_cast<std::size_t>(points / 2 + 1))),
      plan_(fftw_plan_dft_r2c_1d(points, in_, static_cast<fftw_complex*>(out_), FFTW_ESTIMATE))
{
    for (int w = 0; w < 4; ++w)
        weights_[w] = WindowWeights(static_cast<WindowFunction>(w), points);
}

SpectrumAnalyser::~SpectrumAnalyser()
{
    fftw_destroy_plan(static_cast<fftw_plan>(plan_));
    fftw_free(out_);
    fftw_free(in_);
}

FrameSpectrum SpectrumAnalyser::compute(std::span<const std::int16_t> samples, const SpectrumSettings& settings)
{
    const int n = points_;
    double sum = 0;
    int present = 0;
    for (int i = 0; i < n && i < static_cast<int>(samples.size()); ++i)
        if (samples[static_cast<std::size_t>(i)] >= 0) {
            sum += samples[static_cast<std::size_t>(i)];
            ++present;
        }
    const double mean = present ? sum / present : 0;
    const std::vector<double>& w = weights_[static_cast<int>(settings.window)];
    double weightSum = 0;
    for (int i = 0; i < n; ++i) {
        const std::int16_t s = i < static_cast<int>(samples.size()) ? samples[static_cast<std::size_t>(i)] : -1;
        const double x = (s >= 0 ? s : mean) - (settings.removeDc ? mean : 0.0);
        in_[i] = x * w[static_cast<std::size_t>(i)];
        weightSum += w[static_cast<std::size_t>(i)];
    }
    fftw_execute(static_cast<fftw_plan>(plan_));
    const auto* out = static_cast<const fftw_complex*>(out_);

    FrameSpectrum result;
    const int bins = n / 2 + 1;
    result.level.resize(static_cast<std::size_t>(bins));
    for (int k = 0; k < bins; ++k) {
        // A sine of amplitude A gives A * sum(w) / 2 in its bin (DC: its value * sum(w)).
        const double magnitude = std::hypot(out[k][0], out[k][1]);
        const double amplitude = magnitude * (k == 0 || 2 * k == n ? 1.0 : 2.0) / weightSum;
        result.level[static_cast<std::size_t>(k)] = settings.decibels
            ? std::max(kFloorDb, 20 * std::log10(std::max(amplitude, 1e-300) / kFullScaleAmplitude))
            : amplitude;
    }
    for (int k = settings.removeDc ? 1 : 0; k < bins; ++k) {
        const double v = result.level[static_cast<std::size_t>(k)];
        const bool left = k == 0 || v > result.level[static_cast<std::size_t>(k - 1)];
        const bool right = k + 1 == bins || v >= result.level[static_cast<std::size_t>(k + 1)];
        if (left && right)
            result.peaks.push_back({k, v});
    }
    std::sort(result.peaks.begin(), result.peaks.end(), [](const Peak& a, const Peak& b) { return a.level > b.level; });
    if (result.peaks.size() > 3)
        result.peaks.resize(3);
    return result;
}

} // namespace analysis
