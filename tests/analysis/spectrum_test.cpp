// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/history.h"
#include "analysis/spectrum.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace analysis;

constexpr WindowFunction kWindows[] = {WindowFunction::Rectangular, WindowFunction::Hann, WindowFunction::Hamming,
                                       WindowFunction::BlackmanHarris};

struct Tone {
    double db; // against a full-scale sine
    double bin; // cycles in the 513 samples
};

// Tones round midscale with the board's whole counts, over white noise of
// `noise` counts RMS, each tone at a random phase.
std::vector<std::int16_t> tonesFrame(const std::vector<Tone>& tones, double noise, std::mt19937& random)
{
    std::normal_distribution<double> hiss(0, noise);
    std::uniform_real_distribution<double> phase(0, 2 * std::numbers::pi);
    std::vector<double> x(513, 128.0);
    for (const Tone& t : tones) {
        const double amplitude = kFullScaleAmplitude * std::pow(10, t.db / 20), p = phase(random);
        for (int i = 0; i < 513; ++i)
            x[static_cast<std::size_t>(i)] += amplitude * std::sin(2 * std::numbers::pi * t.bin * i / 513 + p);
    }
    std::vector<std::int16_t> frame(513);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::int16_t>(std::clamp(std::lround(x[i] + (noise > 0 ? hiss(random) : 0)), 0L, 255L));
    return frame;
}

double medianFrom(std::vector<double> v, std::size_t from)
{
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(from));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Many frames of each kind, each window: the peaks marked are the tones, in
// the bins nearest them, the loudest first; noise and a window's leakage are none.
TEST(Spectrum, PeaksAreTheTonesAndNothingElse)
{
    const struct {
        const char* name;
        std::vector<Tone> tones;
        double noise; // counts RMS: 3.5 makes a floor about 52 dB under full scale
        std::vector<int> peaks;
    } rows[] = {
        {"a -6.5 dB sine over noise at -52 dB", {{-6.5, 40.3}}, 3.5, {40}},
        {"the sine on a bin", {{-6.5, 40}}, 3.5, {40}},
        {"a low tone", {{-6.5, 3.3}}, 3.5, {3}},
        {"two clear tones", {{-6.5, 40.3}, {-26, 100.6}}, 3.5, {40, 101}},
        {"two tones, the quieter first", {{-26, 20.2}, {-2, 180.7}}, 3.5, {181, 20}},
        {"a loud sine over little noise: its leakage stands high", {{-2, 40.37}}, 0.5, {40}},
        {"noise alone", {}, 3.5, {}},
        {"quiet noise alone", {}, 0.5, {}},
    };
    const unsigned seed = 513;
    SpectrumAnalyser analyser(513);
    for (const auto& row : rows)
        for (const WindowFunction window : kWindows) {
            std::mt19937 random(seed);
            for (int frame = 0; frame < 40; ++frame) {
                SCOPED_TRACE(std::string(row.name) + ", window " + std::to_string(static_cast<int>(window)) +
                             ", frame " + std::to_string(frame) + " of seed " + std::to_string(seed));
                const FrameSpectrum s =
                    analyser.compute(tonesFrame(row.tones, row.noise, random), {window, true, true});
                std::vector<int> bins;
                for (const Peak& p : s.peaks)
                    bins.push_back(p.bin);
                EXPECT_EQ(bins, row.peaks);
                if (row.noise == 3.5 && window == WindowFunction::Hann) {
                    EXPECT_NEAR(medianFrom(s.level, 1), -52, 1.5) << "the floor the row says";
                }
            }
        }
}

TEST(Spectrum, PeaksOnALinearScaleAreThoseOfTheDbScale)
{
    std::mt19937 random(7);
    SpectrumAnalyser analyser(513);
    for (int frame = 0; frame < 40; ++frame) {
        const auto samples = tonesFrame({{-6.5, 40.3}, {-26, 100.6}}, 3.5, random);
        const auto db = analyser.compute(samples, {WindowFunction::Hann, true, true});
        const auto linear = analyser.compute(samples, {WindowFunction::Hann, false, true});
        ASSERT_EQ(linear.peaks.size(), db.peaks.size());
        for (std::size_t i = 0; i < db.peaks.size(); ++i) {
            EXPECT_EQ(linear.peaks[i].bin, db.peaks[i].bin);
            EXPECT_NEAR(20 * std::log10(linear.peaks[i].level / kFullScaleAmplitude), db.peaks[i].level, 1e-9);
        }
    }
}

// The rules one at a time, on levels made by hand: a floor of -60 dB with
// what the row puts on it.
TEST(Spectrum, WhatMakesAPeak)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, double>> bumps; // bin, level
        bool decibels;
        std::vector<int> peaks;
    } rows[] = {
        {"14 dB over the floor is noise", {{20, -46}}, true, {}},
        {"16 dB over it is a peak", {{20, -44}}, true, {20}},
        {"a bump of 2 dB on a tone's side", {{30, -10}, {31, -20}, {32, -30}, {33, -28}, {34, -35}}, true, {30}},
        {"a bump of 4 dB on it", {{30, -10}, {31, -20}, {32, -30}, {33, -26}, {34, -35}}, true, {30, 33}},
        {"a flat top counts once, at its first bin", {{50, -20}, {51, -20}}, true, {50}},
        {"the first bin is no peak", {{1, -10}, {2, -30}}, true, {}},
        {"nor the last", {{255, -30}, {256, -10}}, true, {}},
        {"the three highest, highest first",
         {{10, -30}, {30, -20}, {50, -40}, {70, -10}, {90, -25}},
         true,
         {70, 30, 90}},
        // On a linear scale an amplitude six times the floor's is 15.6 dB of power over it; five times, 14 dB.
        {"six times the floor's amplitude", {{20, 6e-3}}, false, {20}},
        {"five times", {{20, 5e-3}}, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> level(257, row.decibels ? -60.0 : 1e-3);
        for (const auto& [bin, value] : row.bumps)
            level[static_cast<std::size_t>(bin)] = value;
        std::vector<int> bins;
        for (const Peak& p : FindPeaks(level, row.decibels, 1))
            bins.push_back(p.bin);
        EXPECT_EQ(bins, row.peaks);
    }
}

// Near a higher peak the floor is what it leaks there, and a peak must stand as clear of that.
TEST(Spectrum, ABinAHigherPeakCouldLeakIntoIsNoPeak)
{
    std::vector<double> leakage(257, -200.0);
    leakage[10] = -40; // the window lets a tone show 40 dB down 10 bins away: -50 dB under one at -10
    const struct {
        const char* name;
        double level;
        std::vector<int> peaks;
    } rows[] = {
        {"13 dB over the leakage", -37, {100}},
        {"17 dB over it", -33, {100, 110}},
    };
    for (const auto& row : rows) {
        std::vector<double> level(257, -80.0);
        level[100] = -10;
        level[110] = row.level;
        std::vector<int> bins;
        for (const Peak& p : FindPeaks(level, true, 1, leakage))
            bins.push_back(p.bin);
        EXPECT_EQ(bins, row.peaks) << row.name;
        bins.clear();
        for (const Peak& p : FindPeaks(level, true, 1))
            bins.push_back(p.bin);
        EXPECT_EQ(bins, (std::vector<int>{100, 110})) << row.name << ", with a window that leaks nothing";
    }
}

// What a window's transform is known to be between its bins.
TEST(Spectrum, LeakageOfTheWindowsAsTheirTransformsSay)
{
    const auto rectangular = LeakageDb(WindowWeights(WindowFunction::Rectangular, 513));
    const auto hann = LeakageDb(WindowWeights(WindowFunction::Hann, 513));
    const auto blackmanHarris = LeakageDb(WindowWeights(WindowFunction::BlackmanHarris, 513));
    ASSERT_EQ(rectangular.size(), 257u);
    EXPECT_NEAR(rectangular[0], 0, 1e-9);
    EXPECT_NEAR(hann[1], 0, 1e-6) << "a tone halfway between two bins shows alike in both";
    // A tone half a bin off: 1.5 bins from the bin 2 away against 0.5 from its own, sin(x)/x.
    EXPECT_NEAR(rectangular[2], 20 * std::log10(0.5 / 1.5), 0.05);
    // Hann's transform falls as 1 / (x (x^2 - 1)): at 2.5 bins against 0.5, 0.375 / 13.125.
    EXPECT_NEAR(hann[3], 20 * std::log10(0.375 / 13.125), 0.05);
    EXPECT_LT(blackmanHarris[10], -90) << "its sidelobes are 92 dB down";
}

TEST(Spectrum, HighestPeakInTheSineBinForEachWindow)
{
    // 513 points, a sine of 40 periods: bin 40.
    const auto frame = sineFrame(128, 100, 513 / 40.0);
    SpectrumAnalyser analyser(513);
    for (auto window :
         {WindowFunction::Rectangular, WindowFunction::Hann, WindowFunction::Hamming, WindowFunction::BlackmanHarris}) {
        SCOPED_TRACE(static_cast<int>(window));
        const auto s = analyser.compute(frame, {window, true, true});
        ASSERT_FALSE(s.peaks.empty());
        EXPECT_EQ(s.peaks[0].bin, 40);
        // Amplitude 100 of a full scale of 127.5: 20 log10(100 / 127.5) = -2.11 dB.
        EXPECT_NEAR(s.peaks[0].level, -2.11, 0.15);
    }
}

TEST(Spectrum, FullScaleSineIsZeroDbAndDcIsRemovedOrKept)
{
    const auto fullScale = sineFrame(127.5, 127.5, 513 / 10.0);
    SpectrumAnalyser analyser(513);
    const auto db = analyser.compute(fullScale, {WindowFunction::Rectangular, true, true});
    EXPECT_NEAR(db.level[10], 0.0, 0.1);
    EXPECT_LT(db.level[0], -60) << "DC removed";
    const auto linear = analyser.compute(fullScale, {WindowFunction::Rectangular, false, false});
    EXPECT_NEAR(linear.level[10], 127.5, 1.0) << "amplitude in counts";
    EXPECT_NEAR(linear.level[0], 127.5, 0.6) << "DC kept: the mean";
}

// A sine of 40.37 periods has a mean over the frame that is not its own; taken
// off plainly, the window's shape stayed and showed in bin 1. (With windows
// whose transforms fall fast enough that nothing of the sine itself shows 40
// bins away: the rectangular and Hamming windows' leakage is -41 and -54 dB there.)
TEST(Spectrum, RemovingDcLeavesNothingOfTheWindowsShape)
{
    const auto frame = sineFrame(128, 100, 513 / 40.37);
    SpectrumAnalyser analyser(513);
    for (const WindowFunction window : {WindowFunction::Hann, WindowFunction::BlackmanHarris}) {
        SCOPED_TRACE(static_cast<int>(window));
        const auto s = analyser.compute(frame, {window, true, true});
        EXPECT_LT(s.level[0], -100);
        EXPECT_LT(s.level[1], -65) << "the whole counts' own noise is about -75 dB";
    }
}

TEST(History, KeepsTheLastFramesSmall)
{
    History h(1000);
    std::vector<std::int16_t> frame(513, 7);
    frame[500] = -1;
    for (long n = 1; n <= 1200; ++n) {
        frame[0] = static_cast<std::int16_t>(n % 256);
        h.push(FrameOf(History::Time(std::chrono::milliseconds(n)), n, frame, 0));
    }
    EXPECT_EQ(h.size(), 1000u);
    EXPECT_EQ(h.number(0), 201) << "the oldest went first";
    EXPECT_EQ(h.samples(999)[0], 1200 % 256);
    EXPECT_EQ(h.samples(999)[500], -1) << "a missing sample stays missing";
    EXPECT_EQ(h.missing(999), 1);
    EXPECT_LE(h.bytes(), 1000u * 1000u) << "1,000 frames in at most 1 MB";
    h.setCapacity(10);
    EXPECT_EQ(h.size(), 10u);
    EXPECT_EQ(h.number(9), 1200);
}

} // namespace
