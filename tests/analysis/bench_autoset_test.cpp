// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Autoset through the bench: from the newest frames kept, in one change, the
// trigger and the spectrum set and the rest left; its undo puts back the setup
// before whole, once.

#include "analysis/bench.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/heard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace analysis;
using C = Changes;

// Everything unlike the defaults, and a reference kept from a frame and
// never saved: a setup put in force whole would drop it.
void setEverything(Bench& bench)
{
    bench.take(FrameOf({}, 1, squareFrame(20, 220, 64, 16)));
    analysis::Setup s;
    s.trigger = {TriggerMode::Normal, Edge::Falling, 10, 5, 300};
    s.calibration = {0.02, -2.56, "V"};
    s.spectrum = {WindowFunction::BlackmanHarris, false, false};
    s.rateHz = 6400;
    s.average = 16;
    s.limits[IndexOf(Quantity::Frequency)] = {95.0, 105.0};
    s.mask = {0.5, true};
    bench.applySetup(s);
    bench.keepReference(); // the frame shown stays shown
    ASSERT_TRUE(bench.overlays().reference().has_value());
    bench.clearHistory();
}

void takeEach(Bench& bench, const std::vector<std::vector<std::int16_t>>& frames, long& number)
{
    for (const std::vector<std::int16_t>& frame : frames)
        bench.take(FrameOf({}, ++number, frame));
}

// The middle of the lowest and highest sample that came, for the frames whose extremes are the noise's.
int middleOf(const std::vector<std::vector<std::int16_t>>& frames)
{
    int low = 255, high = 0;
    for (const std::vector<std::int16_t>& frame : frames)
        for (std::int16_t s : frame)
            if (s >= 0) {
                low = std::min<int>(low, s);
                high = std::max<int>(high, s);
            }
    return (low + high + 1) / 2;
}

TEST(BenchAutoset, SetsTheTriggerAndSpectrumFromTheNewestFramesAndUndoPutsAllBack)
{
    constexpr int kFromExtremes = -1;
    const struct {
        const char* name;
        std::vector<std::vector<std::int16_t>> frames; // the newest kept
        int level; // kFromExtremes: the middle of the frames' own extremes
        bool period; // the zoom to three periods, not the whole frame
    } rows[] = {
        {"sine 128 +- 60 of 64", std::vector(4, sineFrame(128, 60, 64)), 128, true},
        {"square 30..230 of 40", std::vector(4, squareFrame(30, 230, 40, 10)), 130, true},
        {"ramp 40..189 of 100", std::vector(4, rampFrame(40, 1.5, 100)), 115, true},
        {"noise 50..200",
         {noiseFrame(1, 50, 200), noiseFrame(2, 50, 200), noiseFrame(3, 50, 200), noiseFrame(4, 50, 200)},
         kFromExtremes,
         false},
        {"constant 90", std::vector(4, std::vector<std::int16_t>(513, 90)), 90, false},
        {"sine 120 +- 80 of 50, samples 200..260 missing", std::vector(4, withGap(sineFrame(120, 80, 50), 200, 261)),
         120, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        setEverything(bench);
        long number = 1;
        // Older than the newest four: its extremes would move the level.
        takeEach(bench, std::vector(3, std::vector<std::int16_t>(513, 250)), number);
        takeEach(bench, row.frames, number);
        const analysis::Setup before = bench.setup();
        const auto referenceBefore = bench.overlays().reference();

        const Heard heard(bench);
        bench.autoset();
        ASSERT_EQ(heard.told.size(), 1u) << "told once";
        EXPECT_TRUE(heard.told[0].touch(C::kTrigger) && heard.told[0].touch(C::kSpectrum));
        const int level = row.level == kFromExtremes ? middleOf(row.frames) : row.level;
        analysis::Setup expected = before;
        expected.trigger = {TriggerMode::Auto, Edge::Rising, static_cast<double>(level), 5, 51};
        expected.spectrum.window = WindowFunction::Hann;
        EXPECT_EQ(bench.setup(), expected) << "the rest as it was";
        EXPECT_EQ(bench.overlays().reference(), referenceBefore);
        const AutosetNote note = bench.autosetNote();
        ASSERT_TRUE(note.zoom.has_value());
        EXPECT_EQ(*note.zoom != SampleSpan{}, row.period) << "three periods, else the whole frame";
        EXPECT_FALSE(note.zoomBack);
        EXPECT_EQ(note.said.rfind("Autoset: Auto, rising, level ", 0), 0u) << note.said;
        EXPECT_EQ(bench.autosetSaid(), note.said);

        // Between them a person changes the calibration and drops the reference: the undo puts them back too.
        bench.setCalibration({});
        bench.setReference(std::nullopt);
        const Heard undone(bench);
        bench.undoAutoset();
        EXPECT_EQ(undone.told.size(), 1u);
        EXPECT_EQ(bench.setup(), before);
        EXPECT_EQ(bench.overlays().reference(), referenceBefore);
        EXPECT_EQ(bench.autosetNote().serial, note.serial + 1);
        EXPECT_TRUE(bench.autosetNote().zoomBack);
        EXPECT_EQ(bench.autosetSaid(), "Autoset undone: the setup before it is back");
        EXPECT_FALSE(bench.canUndoAutoset());
    }
}

// One step of undo: the second autoset's setup before, then nothing; what was
// said stands while the trigger and spectrum it left do.
TEST(BenchAutoset, UndoesOneStepAndSaysWhatStands)
{
    Bench bench;
    setEverything(bench);
    long number = 1;
    takeEach(bench, {sineFrame(128, 60, 64)}, number);
    bench.autoset();
    EXPECT_EQ(bench.setup().trigger.level, 128);
    // A person moves the crossing and picks another window; then another wave comes.
    TriggerSettings moved = bench.setup().trigger;
    moved.position = 200;
    bench.setTrigger(moved);
    EXPECT_EQ(bench.autosetSaid(), "") << "what it set no longer stands";
    bench.setSpectrum({WindowFunction::BlackmanHarris, false, false});
    const analysis::Setup beforeSecond = bench.setup();
    takeEach(bench, {squareFrame(30, 230, 40, 10)}, number);
    bench.autoset();
    // Fewer than four kept: the sine's 68..188 and the square's 30..230.
    EXPECT_EQ(bench.setup().trigger, (TriggerSettings{TriggerMode::Auto, Edge::Rising, 130, 5, 51}));
    bench.undoAutoset();
    EXPECT_EQ(bench.setup(), beforeSecond);

    const Heard heard(bench);
    bench.undoAutoset();
    EXPECT_EQ(bench.setup(), beforeSecond);
    EXPECT_EQ(heard.told, std::vector<Changes>{C::kTrigger}) << "the note alone";
    EXPECT_EQ(bench.autosetSaid(), "Autoset: nothing to undo");
    EXPECT_FALSE(bench.autosetNote().zoomBack);

    // "Level to 50 %" is undone as autoset is, without a zoom to put back.
    bench.levelToMiddle();
    EXPECT_EQ(bench.setup().trigger, (TriggerSettings{TriggerMode::Auto, Edge::Rising, 130, 5, 200}));
    EXPECT_EQ(bench.autosetSaid(), "Trigger level at 50 %: 0.04 V") << "130 counts are 0.04 V";
    EXPECT_FALSE(bench.autosetNote().zoom.has_value());
    bench.undoAutoset();
    EXPECT_EQ(bench.setup(), beforeSecond);
    EXPECT_FALSE(bench.autosetNote().zoomBack);
}

// A recording opened: its frames are kept, not taken, and the one shown may be
// any of them; autoset looks at the newest kept all the same.
TEST(BenchAutoset, LooksAtTheNewestFramesOfARecording)
{
    Bench bench;
    bench.clearHistory();
    long number = 0;
    for (const std::vector<std::int16_t>& frame :
         {std::vector<std::int16_t>(513, 250), std::vector<std::int16_t>(513, 250), squareFrame(30, 230, 40, 10),
          squareFrame(30, 230, 40, 10), squareFrame(30, 230, 40, 10), squareFrame(30, 230, 40, 10)})
        bench.keep(FrameOf({}, ++number, frame));
    bench.historyRead();
    ASSERT_TRUE(bench.show(0));
    bench.autoset();
    EXPECT_EQ(bench.setup().trigger.level, 130);
    ASSERT_TRUE(bench.autosetNote().zoom.has_value());
    EXPECT_NEAR(bench.autosetNote().zoom->to - bench.autosetNote().zoom->from, 3 * 40, 1.5);
}

TEST(BenchAutoset, WithoutASampleNothingChanges)
{
    const struct {
        const char* name;
        std::vector<std::vector<std::int16_t>> frames;
    } rows[] = {
        {"no frame kept", {}},
        {"frames with every sample missing", std::vector(2, std::vector<std::int16_t>(513, -1))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        setEverything(bench);
        long number = 1;
        takeEach(bench, row.frames, number);
        const analysis::Setup before = bench.setup();
        for (auto [press, said] : {std::pair{&Bench::autoset, "Autoset: no frame to look at"},
                                   {&Bench::levelToMiddle, "Level to 50 %: no frame to look at"}}) {
            const Heard heard(bench);
            (bench.*press)(".", {});
            EXPECT_EQ(bench.setup(), before);
            EXPECT_EQ(heard.told, std::vector<Changes>{C::kTrigger});
            EXPECT_EQ(bench.autosetSaid(), said);
            EXPECT_FALSE(bench.autosetNote().zoom.has_value());
            EXPECT_FALSE(bench.canUndoAutoset());
        }
    }
}

} // namespace
