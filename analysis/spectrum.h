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
};

struct Peak {
    int bin = 0;
    double level = 0; // in the spectrum's unit
};

struct FrameSpectrum {
    std::vector<double> level; // bins 0..n/2: a sine's amplitude in counts, or dB against a full-scale sine
    std::vector<Peak> peaks; // the three highest local maxima, highest first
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
    int points_ = 0;
    double* in_ = nullptr;
    void* out_ = nullptr; // fftw_complex*
    void* plan_ = nullptr; // fftw_plan
    std::array<std::vector<double>, 4> weights_; // by WindowFunction
};

// The window's weights for n points.
std::vector<double> WindowWeights(WindowFunction window, int n);

} // namespace analysis
