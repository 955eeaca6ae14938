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

namespace {

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// How far bin k stands above the higher of the lowest points on either side
// before a higher bin; a side without bins does not count.
double prominence(std::span<const double> db, std::ptrdiff_t first, std::ptrdiff_t k)
{
    const auto end = static_cast<std::ptrdiff_t>(db.size());
    const auto at = [db](std::ptrdiff_t i) { return db[static_cast<std::size_t>(i)]; };
    double base = -HUGE_VAL;
    for (const std::ptrdiff_t step : {-1, 1}) {
        double lowest = HUGE_VAL;
        for (std::ptrdiff_t i = k + step; i >= first && i < end && at(i) <= at(k); i += step)
            lowest = std::min(lowest, at(i));
        if (lowest != HUGE_VAL)
            base = std::max(base, lowest);
    }
    return at(k) - base;
}

} // namespace

namespace {

// The floor under bin k: the spectrum's median and what the peaks already
// found could leak there through the window, as powers added.
double floorUnder(std::size_t k, double median, const std::vector<double>& db, const std::vector<Peak>& peaks,
                  std::span<const double> leakageDb)
{
    double power = std::pow(10, median / 10);
    for (const Peak& p : peaks) {
        const std::size_t d = static_cast<std::size_t>(std::abs(p.bin - static_cast<int>(k)));
        if (d < leakageDb.size())
            power += std::pow(10, (db[static_cast<std::size_t>(p.bin)] + leakageDb[d]) / 10);
    }
    return 10 * std::log10(power);
}

} // namespace

std::vector<Peak> FindPeaks(std::span<const double> level, bool decibels, int firstBin,
                            std::span<const double> leakageDb)
{
    const std::size_t first = static_cast<std::size_t>(std::max(firstBin, 0));
    if (first >= level.size())
        return {};
    std::vector<double> db(level.begin(), level.end());
    if (!decibels)
        for (double& v : db)
            v = 20 * std::log10(std::max(v, 1e-300)); // amplitudes: their power in dB
    const double floor = median(std::vector<double>(db.begin() + static_cast<std::ptrdiff_t>(first), db.end()));
    std::vector<std::size_t> candidates;
    for (std::size_t k = first + 1; k + 1 < db.size(); ++k) {
        const bool maximum = db[k] > db[k - 1] && db[k] >= db[k + 1];
        if (maximum && db[k] >= floor + kPeakOverFloorDb &&
            prominence(db, static_cast<std::ptrdiff_t>(first), static_cast<std::ptrdiff_t>(k)) >= kPeakProminenceDb)
            candidates.push_back(k);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&db](std::size_t a, std::size_t b) { return db[a] > db[b]; });
    std::vector<Peak> peaks;
    for (std::size_t k : candidates)
        if (peaks.size() < kMostPeaks && db[k] >= floorUnder(k, floor, db, peaks, leakageDb) + kPeakOverFloorDb)
            peaks.push_back({static_cast<int>(k), level[k]});
    return peaks;
}

std::vector<double> LeakageDb(const std::vector<double>& weights)
{
    // The window's transform between the bins: padded to kSteps times its length.
    constexpr int kSteps = 8;
    const int n = static_cast<int>(weights.size()), m = n * kSteps;
    double* in = fftw_alloc_real(static_cast<std::size_t>(m));
    auto* out = fftw_alloc_complex(static_cast<std::size_t>(m / 2 + 1));
    const fftw_plan plan = fftw_plan_dft_r2c_1d(m, in, out, FFTW_ESTIMATE);
    std::fill(in, in + m, 0.0);
    std::copy(weights.begin(), weights.end(), in);
    fftw_execute(plan);
    std::vector<double> gain(static_cast<std::size_t>(m / 2 + 1));
    for (std::size_t j = 0; j < gain.size(); ++j)
        gain[j] = std::max(std::hypot(out[j][0], out[j][1]), 1e-300);
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
    // |W| at j / kSteps bins, for any j: even, and periodic over n bins.
    const auto at = [&gain, m](int j) {
        j = std::abs(j) % m;
        return gain[static_cast<std::size_t>(std::min(j, m - j))];
    };
    std::vector<double> leakage(static_cast<std::size_t>(n / 2 + 1), -HUGE_VAL);
    for (int d = 0; d < static_cast<int>(leakage.size()); ++d)
        for (int off = -kSteps / 2; off <= kSteps / 2; ++off) // the tone that far from its bin's centre
            leakage[static_cast<std::size_t>(d)] =
                std::max(leakage[static_cast<std::size_t>(d)], 20 * std::log10(at(d * kSteps - off) / at(off)));
    return leakage;
}

SpectrumAnalyser::SpectrumAnalyser(int points)
    : points_(points),
      in_(fftw_alloc_real(static_cast<std::size_t>(points))),
      out_(fftw_alloc_complex(static_cast<std::size_t>(points / 2 + 1))),
      plan_(fftw_plan_dft_r2c_1d(points, in_, static_cast<fftw_complex*>(out_), FFTW_ESTIMATE))
{
    for (int w = 0; w < 4; ++w) {
        weights_[w] = WindowWeights(static_cast<WindowFunction>(w), points);
        leakage_[w] = LeakageDb(weights_[w]);
    }
}

SpectrumAnalyser::~SpectrumAnalyser()
{
    fftw_destroy_plan(static_cast<fftw_plan>(plan_));
    fftw_free(out_);
    fftw_free(in_);
}

// Missing samples as the mean of the others. DC removed under a window is the
// window's weighted mean taken off: the plain mean left the window's own shape,
// which showed in bin 1 (45 dB under a sine of 100 counts, with Hann).
void SpectrumAnalyser::load(std::span<const std::int16_t> samples, const std::vector<double>& w, bool removeDc)
{
    const auto sample = [samples](int i) {
        return i < static_cast<int>(samples.size()) ? samples[static_cast<std::size_t>(i)] : std::int16_t{-1};
    };
    double sum = 0;
    int present = 0;
    for (int i = 0; i < points_; ++i)
        if (sample(i) >= 0) {
            sum += sample(i);
            ++present;
        }
    const double mean = present ? sum / present : 0;
    double weighted = 0, weightSum = 0;
    for (int i = 0; i < points_; ++i) {
        in_[i] = sample(i) >= 0 ? sample(i) : mean;
        weighted += in_[i] * w[static_cast<std::size_t>(i)];
        weightSum += w[static_cast<std::size_t>(i)];
    }
    const double dc = removeDc ? weighted / weightSum : 0.0;
    for (int i = 0; i < points_; ++i)
        in_[i] = (in_[i] - dc) * w[static_cast<std::size_t>(i)];
}

FrameSpectrum SpectrumAnalyser::compute(std::span<const std::int16_t> samples, const SpectrumSettings& settings)
{
    const int n = points_;
    const std::vector<double>& w = weights_[static_cast<int>(settings.window)];
    load(samples, w, settings.removeDc);
    double weightSum = 0;
    for (double v : w)
        weightSum += v;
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
    result.peaks = FindPeaks(result.level, settings.decibels, settings.removeDc ? 1 : 0,
                             leakage_[static_cast<int>(settings.window)]);
    return result;
}

} // namespace analysis
