// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/waterfall.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

namespace {

// A row is the spectrum the spectrum view shows for that frame, with its settings.
TEST(Waterfall, ARowIsTheFramesSpectrum)
{
    const analysis::SpectrumSettings settings[] = {
        {analysis::WindowFunction::Hann, true, true},
        {analysis::WindowFunction::BlackmanHarris, false, false},
    };
    analysis::SpectrumAnalyser view(513);
    for (const auto& s : settings) {
        analysis::Waterfall waterfall(4);
        const auto frame = sineFrame(128, 50, 513.0 / 20);
        waterfall.push(frame, s);
        EXPECT_EQ(waterfall.levels(0), view.compute(frame, s).level);
    }
}

// Newest first; past the rows kept the oldest goes.
TEST(Waterfall, RowsAreNewestFirstAndTheOldestGoes)
{
    analysis::Waterfall waterfall(3);
    const analysis::SpectrumSettings s;
    for (int period : {10, 20, 40, 80}) {
        analysis::FrameSpectrum spectrum;
        spectrum.level.assign(257, 0);
        spectrum.level[static_cast<std::size_t>(period)] = period;
        waterfall.push(spectrum);
    }
    ASSERT_EQ(waterfall.size(), 3);
    EXPECT_EQ(waterfall.levels(0)[80], 80);
    EXPECT_EQ(waterfall.levels(1)[40], 40);
    EXPECT_EQ(waterfall.levels(2)[20], 20);
    waterfall.clear();
    EXPECT_EQ(waterfall.size(), 0);
    waterfall.setRows(5);
    EXPECT_EQ(waterfall.rows(), 5);
}

TEST(Waterfall, LevelsMapOntoTheLegendsColours)
{
    const analysis::WaterfallRange range{-100, 0, 256};
    const std::pair<double, int> rows[] = {
        {-140, 0}, {-100, 0}, {-99.7, 0}, {-50, 128}, {-0.2, 255}, {0, 255}, {12, 255}, {std::nan(""), 0},
    };
    for (const auto& [level, colour] : rows)
        EXPECT_EQ(analysis::WaterfallColour(level, range), colour) << level;
    EXPECT_EQ(analysis::WaterfallColour(-50, {-100, 0, 4}), 2);
    EXPECT_EQ(analysis::WaterfallColour(-50, {0, 0, 256}), 0) << "an empty range";
    analysis::Waterfall waterfall(2);
    analysis::FrameSpectrum spectrum;
    spectrum.level = {-120, -75, -25, 5};
    waterfall.push(spectrum);
    EXPECT_EQ(waterfall.colours(0, range), (std::vector<std::uint8_t>{0, 64, 192, 255}));
}

} // namespace
