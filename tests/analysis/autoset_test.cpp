// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Autoset over waves it has never seen: the trigger that catches them, the
// zoom to three periods (or the whole frame), what it says; "Level to 50 %".

#include "analysis/autoset.h"
#include "analysis/measure.h"
#include "analysis/trigger.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace analysis;

std::vector<std::vector<std::int16_t>> one(std::vector<std::int16_t> frame)
{
    return {std::move(frame)};
}

// The middle of a frame's lowest and highest sample, for the frames with noise on them.
int middleOfExtremes(const std::vector<std::int16_t>& f)
{
    const auto [low, high] = std::minmax_element(f.begin(), f.end());
    return static_cast<int>(std::lround((*low + *high) / 2.0));
}
constexpr int kFromExtremes = -1;

TEST(Autoset, CatchesEachWaveAndShowsThreePeriodsOrTheWholeFrame)
{
    const struct {
        const char* name;
        std::vector<std::int16_t> frame;
        int level; // the middle of the lowest and highest sample (kFromExtremes: of the noisy frame's own)
        double period; // 0: none found, the whole frame shown
        bool triggers; // a crossing a tenth in on the frame shown
    } rows[] = {
        {"sine 128 +- 60 of 64 samples", sineFrame(128, 60, 64), 128, 64, true},
        {"square 30..230 of 40, high a quarter", squareFrame(30, 230, 40, 10), 130, 40, true},
        {"ramp 40..189 of 100", rampFrame(40, 1.5, 100), 115, 100, true},
        {"sine 128 +- 60 of 100 with noise of +- 8 on it", noisy(sineFrame(128, 60, 100), 3, 8), kFromExtremes, 100,
         true},
        {"noise 50..200", noiseFrame(9, 50, 200), kFromExtremes, 0, false},
        {"constant 90", std::vector<std::int16_t>(513, 90), 90, 0, false},
        {"sine 120 +- 80 of 50 with samples 200..260 missing", withGap(sineFrame(120, 80, 50), 200, 261), 120, 50,
         true},
        {"sine of 200: three periods are more than a frame", sineFrame(128, 100, 200), 128, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int level = row.level == kFromExtremes ? middleOfExtremes(row.frame) : row.level;
        const analysis::Setup before;
        const Autoset a = AutosetFrom(one(row.frame), before);
        ASSERT_TRUE(a.looked);
        EXPECT_EQ(a.setup.trigger,
                  (TriggerSettings{TriggerMode::Auto, Edge::Rising, static_cast<double>(level),
                                   before.trigger.hysteresis, 51}));
        EXPECT_EQ(a.setup.spectrum.window, WindowFunction::Hann);
        ASSERT_TRUE(a.zoom.has_value());
        if (row.period > 0) {
            ASSERT_TRUE(a.period.has_value());
            EXPECT_NEAR(*a.period, row.period, 0.5);
            EXPECT_NEAR(a.zoom->to - a.zoom->from, 3 * row.period, 1.5);
            EXPECT_NEAR(a.zoom->from, 51 - 0.3 * row.period, 0.5) << "the crossing a tenth into the view too";
        } else {
            EXPECT_EQ(*a.zoom, (SampleSpan{0, 512}));
        }
        if (row.triggers) {
            const Aligned shown = AlignOnTrigger(row.frame, a.setup.trigger);
            ASSERT_TRUE(shown.triggered);
            EXPECT_GE(shown.shown[51], level);
            EXPECT_LT(shown.shown[50], level);
        }
    }
}

TEST(Autoset, NoiseAndAFlatLineHaveNoPeriod)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("noise seed " + std::to_string(seed));
        EXPECT_FALSE(AutosetFrom(one(noiseFrame(seed, 0, 255)), {}).period.has_value());
        EXPECT_FALSE(AutosetFrom(one(noiseFrame(seed, 120, 124)), {}).period.has_value());
    }
}

TEST(Autoset, LooksAtEveryFrameGivenAndKeepsTheRestOfTheSetup)
{
    analysis::Setup before;
    before.trigger = {TriggerMode::Normal, Edge::Falling, 10, 5, 300};
    before.spectrum = {WindowFunction::BlackmanHarris, false, false};
    before.calibration = {0.02, -2.56, "V"};
    before.rateHz = 6400;
    before.average = 16;
    before.reference = "r.csv";
    // The lowest of one frame and the highest of another; periods of 60, 64 and 70: the middle one counts.
    const std::vector<std::vector<std::int16_t>> frames = {sineFrame(100, 20, 60), sineFrame(133, 30, 64),
                                                           sineFrame(140, 40, 70)};
    const Autoset a = AutosetFrom(frames, before);
    analysis::Setup expected = before;
    expected.trigger = {TriggerMode::Auto, Edge::Rising, 130, 5, 51};
    expected.spectrum.window = WindowFunction::Hann;
    EXPECT_EQ(a.setup, expected);
    ASSERT_TRUE(a.period.has_value());
    EXPECT_NEAR(*a.period, 64, 0.5);
    // 130 counts are -2.56 + 0.02 * 130 V; 64 samples at 6400 a second are 10 ms.
    EXPECT_EQ(a.said, "Autoset: Auto, rising, level 0.04 V at 10 %, three periods of 10.00 ms across, Hann window");
    EXPECT_EQ(AutosetFrom(one(sineFrame(128, 100, 200)), {}, ",").said,
              "Autoset: Auto, rising, level 128 counts at 10 %, the whole frame across (a period of 200,0 samples), "
              "Hann window");
    EXPECT_EQ(AutosetFrom(one(std::vector<std::int16_t>(513, 90)), {}).said,
              "Autoset: Auto, rising, level 90 counts at 10 %, the whole frame across (no period found), Hann window");
}

TEST(Autoset, LevelToMiddleSetsTheLevelAlone)
{
    analysis::Setup before;
    before.trigger = {TriggerMode::Normal, Edge::Falling, 10, 4, 300};
    const Autoset a = LevelToMiddle(one(squareFrame(30, 230, 40, 10)), before);
    ASSERT_TRUE(a.looked);
    analysis::Setup expected = before;
    expected.trigger.level = 130;
    EXPECT_EQ(a.setup, expected);
    EXPECT_FALSE(a.zoom.has_value()) << "the zoom stays";
    EXPECT_EQ(a.said, "Trigger level at 50 %: 130 counts");
}

TEST(Autoset, WithoutASampleSetsNothing)
{
    analysis::Setup before;
    before.trigger.level = 77;
    const std::vector<std::vector<std::int16_t>> none = {std::vector<std::int16_t>(513, kMissingSample)};
    for (const Autoset& a : {AutosetFrom(none, before), LevelToMiddle(none, before), AutosetFrom({}, before)}) {
        SCOPED_TRACE(a.said);
        EXPECT_FALSE(a.looked);
        EXPECT_EQ(a.setup, before);
        EXPECT_FALSE(a.zoom.has_value());
    }
    EXPECT_EQ(AutosetFrom(none, before).said, "Autoset: no frame to look at");
    EXPECT_EQ(LevelToMiddle(none, before).said, "Level to 50 %: no frame to look at");
}

} // namespace
