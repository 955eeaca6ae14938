// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/persistence.h"

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
