// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Frames made from a formula, so that what a measurement should say follows
// from the formula and not from the code under test.

#include "values/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

inline std::vector<std::int16_t> sineFrame(double mean, double amplitude, double period, double phase = 0)
{
    std::vector<std::int16_t> f(513);
    for (int i = 0; i < 513; ++i)
        f[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(mean + amplitude * std::sin(2 * std::numbers::pi * i / period + phase)));
    return f;
}

inline std::vector<std::int16_t> squareFrame(int low, int high, int period, int highFor)
{
    std::vector<std::int16_t> f(513);
    for (int i = 0; i < 513; ++i)
        f[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % period < highFor ? high : low);
    return f;
}

inline std::vector<std::int16_t> rampFrame(double low, double rise, int period)
{
    std::vector<std::int16_t> f(513);
    for (int i = 0; i < 513; ++i)
        f[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(low + rise * (i % period)));
    return f;
}

inline std::vector<std::int16_t> noiseFrame(unsigned seed, int low, int high)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(low, high);
    std::vector<std::int16_t> f(513);
    for (std::int16_t& s : f)
        s = static_cast<std::int16_t>(level(random));
    return f;
}

// The frame with seeded noise of up to `most` counts either way on it.
inline std::vector<std::int16_t> noisy(std::vector<std::int16_t> f, unsigned seed, int most)
{
    const std::vector<std::int16_t> noise = noiseFrame(seed, -most, most);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<std::int16_t>(f[i] + noise[i]);
    return f;
}

// Samples [from, to) missing (-1), as the link leaves those that did not come.
inline std::vector<std::int16_t> withGap(std::vector<std::int16_t> f, std::size_t from, std::size_t to)
{
    std::fill(f.begin() + static_cast<long>(from), f.begin() + static_cast<long>(to), std::int16_t{-1});
    return f;
}

// A frame of these 513 samples as the link would give it: its missing ones counted.
inline values::Frame FrameOf(std::chrono::system_clock::time_point at, long number,
                             const std::vector<std::int16_t>& samples, int suspect = 0)
{
    values::Frame frame;
    EXPECT_EQ(samples.size(), frame.samples.size()) << "a frame is 513 samples";
    std::copy_n(samples.begin(), std::min(samples.size(), frame.samples.size()), frame.samples.begin());
    frame.missing = values::MissingSamples(frame.samples);
    frame.suspect = suspect;
    frame.at = at;
    frame.number = number;
    return frame;
}

// Its samples as the window's frames are, to compare with one.
inline std::vector<std::int16_t> SampleVector(const values::Frame& frame)
{
    return {frame.samples.begin(), frame.samples.end()};
}
