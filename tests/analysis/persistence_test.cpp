// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/persistence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

std::vector<std::int16_t> Flat(int level)
{
    return std::vector<std::int16_t>(513, static_cast<std::int16_t>(level));
}

// What a cell hit by one frame `age` frames ago is worth beside one hit by all
// `frames`: decay^age over the sum of decay^k.
double Faded(double decay, int age, int frames)
{
    double all = 0;
    for (int k = 0; k < frames; ++k)
        all += std::pow(decay, k);
    return std::pow(decay, age) / all;
}

TEST(Persistence, OlderAndRarerPathsAreFainter)
{
    for (double decay : {0.5, 0.9, 1.0}) {
        SCOPED_TRACE(decay);
        analysis::Persistence p;
        p.setDecay(decay);
        p.add(Flat(40)); // once, first
        for (int f = 0; f < 5; ++f)
            p.add(Flat(200)); // every frame since
        EXPECT_NEAR(p.intensity(100, 40), Faded(decay, 5, 6), 1e-12);
        double recent = 0;
        for (int age = 0; age < 5; ++age)
            recent += Faded(decay, age, 6);
        EXPECT_NEAR(p.intensity(100, 200), recent, 1e-12);
        EXPECT_EQ(p.intensity(100, 120), 0.0) << "no trace went there";
    }
}

// Each frame's steps fill the rows between neighbours once, in the column of the first.
TEST(Persistence, StepsBetweenNeighboursAreDrawnOnce)
{
    analysis::Persistence p;
    p.setDecay(1);
    std::vector<std::int16_t> frame = Flat(10);
    frame[3] = 14; // up four rows at 2 -> 3, down again at 3 -> 4
    frame[7] = -1; // no point and no step to or from it
    p.add(frame);
    for (int row = 10; row < 14; ++row)
        EXPECT_EQ(p.intensity(2, row), 1.0) << "row " << row;
    EXPECT_EQ(p.intensity(2, 14), 0.0);
    EXPECT_EQ(p.intensity(3, 14), 1.0);
    for (int row = 11; row < 14; ++row)
        EXPECT_EQ(p.intensity(3, row), 1.0) << "the way down, row " << row;
    EXPECT_EQ(p.intensity(7, 10), 0.0);
    EXPECT_EQ(p.intensity(6, 10), 1.0);
}

// Thousands of frames at a fast decay take the weights past any double: the
// rescaling keeps every value as the formula says.
TEST(Persistence, ALongRunKeepsItsValues)
{
    analysis::Persistence p;
    p.setDecay(0.5);
    for (int f = 0; f < 5000; ++f)
        p.add(Flat(f % 2 ? 30 : 31));
    EXPECT_NEAR(p.intensity(0, 31), Faded(0.5, 1, 5000) + Faded(0.5, 3, 5000) * 4 / 3, 1e-9);
    EXPECT_NEAR(p.intensity(0, 30) + p.intensity(0, 31), 1.0, 1e-9);
    EXPECT_TRUE(std::isfinite(p.intensity(0, 30)));
}

TEST(Persistence, ClearForgetsAndTheImageIsTopLineFirst)
{
    analysis::Persistence p;
    p.add(Flat(255));
    std::vector<float> image = p.image();
    ASSERT_EQ(image.size(), 513u * 256u);
    EXPECT_EQ(image[0], 1.0f) << "level 255 on the top line";
    EXPECT_EQ(image[255u * 513u], 0.0f);
    p.clear();
    EXPECT_EQ(p.frames(), 0);
    EXPECT_EQ(p.intensity(0, 255), 0.0);
    p.add(Flat(0));
    image = p.image();
    EXPECT_EQ(image[255u * 513u + 512u], 1.0f) << "level 0 on the bottom line";
    EXPECT_EQ(image[512], 0.0f);
}

// The shades a picture is painted from are the image's intensities, rounded,
// for frames of every kind (a fixed seed, printed when they differ).
TEST(Persistence, ShadesAreTheImageRoundedToBytes)
{
    const unsigned seed = 29;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(-1, 255);
    analysis::Persistence p;
    p.setDecay(0.7);
    std::vector<std::uint8_t> shades(static_cast<std::size_t>(analysis::Persistence::kColumns) *
                                     analysis::Persistence::kRows);
    // Narrow frames first, then some over every level, then narrow ones after a clear:
    // the rows left blank without looking must be the ones nothing reached.
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 30)
            p.clear();
        std::vector<std::int16_t> samples(513);
        for (auto& s : samples)
            s = static_cast<std::int16_t>(frame % 3 == 0 && frame > 6 && frame < 30 ? level(random) : 100 + frame % 7);
        p.add(samples);
        p.shades(shades);
        const std::vector<float> image = p.image();
        for (std::size_t i = 0; i < image.size(); ++i)
            ASSERT_EQ(shades[i], std::lround(image[i] * 255))
                << "frame " << frame << ", cell " << i << ", seed " << seed;
    }
}

} // namespace
