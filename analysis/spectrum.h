// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

enum class WindowFunction { Rectangular, Hann, Hamming, BlackmanHarris };

struct SpectrumSettings {
    WindowFunction window = WindowFunction::Hann;
    bool decibels = true; // else linear, in counts of amplitude
    bool removeDc = true;
    bool operator==(const SpectrumSettings&) const = default;
};

struct Peak {
    int bin = 0;
    double level = 0; // in the spectrum's unit
};

struct FrameSpectrum {
    std::vector<double> level; // bins 0..n/2: a sine's amplitude in counts, or dB against a full-scale sine
    std::vector<Peak> peaks; // what FindPeaks marks
};

// The level of a full-scale sine (0..255): 0 dB.
inline constexpr double kFullScaleAmplitude = 127.5;
// Levels below this are shown as this.
inline constexpr double kFloorDb = -140;

// The spectrum of one frame by FFTW, its plan made once for the frame's length.
// Missing samples (-1) are taken as the mean of the others.
class SpectrumAnalyser {
public:
    explicit SpectrumAnalyser(int points);
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    FrameSpectrum compute(std::span<const std::int16_t> samples, const SpectrumSettings& settings);
    int points() const { return points_; }

private:
    void load(std::span<const std::int16_t> samples, const std::vector<double>& weights, bool removeDc);

    int points_ = 0;
    double* in_ = nullptr;
    void* out_ = nullptr; // fftw_complex*
    void* plan_ = nullptr; // fftw_plan
    std::array<std::vector<double>, 4> weights_; // by WindowFunction
    std::array<std::vector<double>, 4> leakage_; // by WindowFunction
};

// What stands clear of the noise: a bin higher than the one before it and at
// least as high as the one after (so neither end: a rise there may go on past
// it, and beside a removed DC it is the removal's own), kPeakProminenceDb or
// more above the higher of the lowest points on either side of it before a
// higher bin or the end (its prominence: a bump on the skirt of a tone is no
// peak of its own), and kPeakOverFloorDb or more above the floor under it: the
// median of the bins from `firstBin` on, which most of the spectrum is, with
// what the higher peaks could leak there through the window (`leakageDb`, by
// distance, as LeakageDb gives) added as power, so that a window's sidelobes
// and the noise on them are not taken for tones. Levels in dB, or linear
// amplitudes compared as dB of their power. At most kMostPeaks, highest first.
//
// 15 dB, not 10: each bin of noise alone has its power over ten times its
// median once in a thousand, so one frame in five of plain noise had a peak
// 10 dB up; 15 dB up it is about one in ten million.
inline constexpr double kPeakOverFloorDb = 15;
inline constexpr double kPeakProminenceDb = 3;
inline constexpr std::size_t kMostPeaks = 3;
std::vector<Peak> FindPeaks(std::span<const double> level, bool decibels, int firstBin,
                            std::span<const double> leakageDb = {});

// How high a tone shows in the bins round its own through a window of these
// weights, in dB against the tone's bin: entry d for d bins away, the most it
// can be wherever between its bin's edges the tone lies. Bins 0..n/2.
std::vector<double> LeakageDb(const std::vector<double>& weights);

// The window's weights for n points.
std::vector<double> WindowWeights(WindowFunction window, int n);

} // namespace analysis
