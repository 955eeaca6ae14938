// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/waterfall.h"
#include "analysis/waterfall_axes.h"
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

// The tooltip names the bin (its frequency once a rate is set), the frame and
// the level there, in dB or in the calibration's unit.
TEST(WaterfallAxes, ThePointersTextSaysTheBinTheFrameAndTheLevel)
{
    using namespace analysis;
    const Calibration volts{0.02, -2.5, "V"};
    const struct {
        const char* name;
        WaterfallPoint at;
        Calibration calibration;
        const char* says;
    } rows[] = {
        {"bins, the newest, dB", {12, 512, 0, 58, 0, -42.04, true}, {}, "bin 12, frame 58 (newest): -42.0 dB"},
        {"a rate: Hz, frames back", {12, 512, 1000, 58, 3, -42.04, true}, {}, "23.4 Hz, frame 58 (3 back): -42.0 dB"},
        {"an amplitude in counts", {5, 512, 0, 7, 1, 12.34, false}, {}, "bin 5, frame 7 (1 back): 12.3 counts"},
        {"an amplitude in the unit, no offset",
         {5, 512, 0, 7, 1, 10, false},
         volts,
         "bin 5, frame 7 (1 back): 0.200 V"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WaterfallPointText(row.at, row.calibration), row.says);
    }
}

// Down the rows: frames back, or seconds back once the frames' times rise
// steadily; a time missing or out of order gives no cycle.
TEST(WaterfallAxes, TheRowsAreFramesBackOrSecondsOnceTheTimesGiveACycle)
{
    using namespace analysis;
    using std::chrono::milliseconds;
    const History::Time t0 = History::Time(milliseconds(1'000'000));
    const struct {
        const char* name;
        std::vector<History::Time> times;
        double cycle;
    } rows[] = {
        {"none", {}, 0},
        {"one frame", {t0}, 0},
        {"every 345 ms", {t0, t0 + milliseconds(345), t0 + milliseconds(690)}, 0.345},
        {"a time missing", {History::kNoTime, t0, t0 + milliseconds(345)}, 0},
        {"out of order", {t0, t0 + milliseconds(345), t0 + milliseconds(200)}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(RowCycleSeconds(row.times), row.cycle);
    }
    const Axis frames = WaterfallTimeAxis(100, 0, 5);
    EXPECT_STREQ(frames.unit.name, "frames back");
    EXPECT_EQ(frames.at(frames.ticks.count - 1), 100) << "the oldest row's label at the bottom";
    const Axis seconds = WaterfallTimeAxis(100, 0.345, 5);
    EXPECT_STREQ(seconds.unit.name, "s");
    for (int i = 0; i < seconds.ticks.count; ++i)
        EXPECT_NEAR(seconds.at(i) * 0.345, seconds.ticks.at(i), 1e-9) << "label " << seconds.ticks.at(i) << " s";
    EXPECT_GT(seconds.ticks.count, 2);
}

} // namespace
