// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Averaging judged against formulas: the noise falls as it should, a mean is
// the mean of what came, and a running sum stays equal to adding up anew.

#include "analysis/averaging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

double Signal(int i)
{
    return 128 + 60 * std::sin(2 * std::numbers::pi * i / 64.0);
}

// The signal with Gaussian noise of `sigma`, rounded to counts as the board does.
std::vector<std::int16_t> NoisyFrame(std::mt19937& random, double sigma)
{
    std::normal_distribution<double> noise(0, sigma);
    std::vector<std::int16_t> f(513);
    for (int i = 0; i < 513; ++i)
        f[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(std::lround(Signal(i) + noise(random)), 0L, 255L));
    return f;
}

double RmsFromSignal(const std::vector<double>& mean)
{
    double squares = 0;
    for (int i = 0; i < 513; ++i)
        squares += std::pow(mean[static_cast<std::size_t>(i)] - Signal(i), 2);
    return std::sqrt(squares / 513);
}

// The noise left after N frames is the noise of one over the square root of N.
TEST(Averaging, NoiseFallsByTheSquareRootOfN)
{
    const double sigma = 10;
    for (int n : {4, 16, 64, 256}) {
        const unsigned seed = 1000u + static_cast<unsigned>(n);
        SCOPED_TRACE(testing::Message() << "N " << n << ", seed " << seed);
        std::mt19937 random(seed);
        analysis::Averager averager;
        averager.setFrames(n);
        for (int f = 0; f < n + 7; ++f) // past N: the oldest have left the mean again
            averager.push(NoisyFrame(random, sigma));
        EXPECT_EQ(averager.held(), n);
        const double expected = sigma / std::sqrt(n);
        EXPECT_NEAR(RmsFromSignal(averager.mean()), expected, 0.2 * expected + 0.05);
    }
    // And off, the frame itself with all its noise.
    std::mt19937 random(7);
    analysis::Averager off;
    const auto frame = NoisyFrame(random, sigma);
    const std::vector<double> same(frame.begin(), frame.end());
    EXPECT_EQ(off.push(frame), same);
    EXPECT_NEAR(RmsFromSignal(off.mean()), sigma, 0.15 * sigma);
}

// A missing sample, or one outside its aligned frame (-2), is left out of its
// own mean only; absent from all, it is missing if any frame missed it, else outside.
TEST(Averaging, AMissingSampleIsLeftOutOfItsMean)
{
    const struct {
        const char* name;
        std::vector<std::int16_t> sample0; // sample 0 of each frame, oldest first
        double mean;
    } rows[] = {
        {"none missing", {10, 20, 60}, 30},
        {"one missing", {10, -1, 60}, 35},
        {"all but one missing", {-1, -1, 7}, 7},
        {"missing in all", {-1, -1, -1}, -1},
        {"missing only in a frame that left the mean", {-1, 4, 8, 12}, 8},
        {"outside one frame", {10, -2, 60}, 35},
        {"outside all", {-2, -2, -2}, -2},
        {"outside all but one that missed it: missing", {-2, -1, -2}, -1},
        {"missed by a frame that left the mean: outside", {-1, -2, -2, -2}, -2},
        {"outside a frame that left the mean", {-2, 4, 8, 12}, 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        analysis::Averager averager;
        averager.setFrames(3);
        for (std::int16_t v : row.sample0)
            averager.push(std::vector<std::int16_t>{v, 100});
        EXPECT_DOUBLE_EQ(averager.mean()[0], row.mean);
        EXPECT_DOUBLE_EQ(averager.mean()[1], 100) << "its neighbour untouched";
    }
}

// Over a long random run with gaps and frames aligned apart, the running sums
// give what adding up the last N frames anew gives.
TEST(Averaging, TheRunningMeanIsTheMeanOfTheLastN)
{
    const unsigned seed = 20260614;
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    analysis::Averager averager;
    averager.setFrames(9);
    std::vector<std::vector<std::int16_t>> frames;
    for (int f = 0; f < 200; ++f) {
        // Each frame aligned on its own crossing: the first `shift` samples outside it.
        const std::size_t shift = random() % 64;
        std::vector<std::int16_t> frame(513);
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<std::int16_t>(i < shift               ? -2
                                                     : random() % 7 == 0 ? -1
                                                                         : static_cast<int>(random() % 256));
        frames.push_back(frame);
        const std::vector<double>& mean = averager.push(frame);
        for (std::size_t i = 0; i < 513; ++i) {
            double sum = 0;
            int present = 0;
            bool missed = false;
            for (std::size_t k = frames.size() - std::min<std::size_t>(frames.size(), 9); k < frames.size(); ++k)
                if (frames[k][i] >= 0) {
                    sum += frames[k][i];
                    ++present;
                } else {
                    missed = missed || frames[k][i] == -1;
                }
            ASSERT_DOUBLE_EQ(mean[i], present ? sum / present : missed ? -1 : -2) << "frame " << f << ", sample " << i;
        }
    }
}

// A new N starts over; the same N keeps what is held; N is held to 2..256.
TEST(Averaging, ChangingNStartsOver)
{
    analysis::Averager averager;
    averager.setFrames(4);
    averager.push(std::vector<std::int16_t>{10});
    averager.push(std::vector<std::int16_t>{20});
    averager.setFrames(4);
    EXPECT_EQ(averager.held(), 2);
    averager.setFrames(8);
    EXPECT_EQ(averager.held(), 0);
    EXPECT_DOUBLE_EQ(averager.push(std::vector<std::int16_t>{50})[0], 50) << "nothing of before in the mean";
    const std::pair<int, int> limits[] = {{0, 0}, {1, 0}, {2, 2}, {256, 256}, {1000, 256}, {-3, 0}};
    for (const auto& [asked, kept] : limits) {
        averager.setFrames(asked);
        EXPECT_EQ(averager.frames(), kept) << asked;
    }
}

} // namespace
