// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench judging every frame it takes by its limits and mask: waves whose
// measurements the test knows from their making, glitches put into known
// frames of a long run, frames not whole, the counts, the marks of the frames
// kept and the steps from failure to failure, and what a new reference or
// trigger does to the frames already judged.

#include "analysis/bench.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/heard.h"
#include "tests/analysis/limit_cases.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace analysis;
using Clock = std::chrono::system_clock;
using C = Changes;

Reference referenceOf(const std::vector<std::int16_t>& samples)
{
    return {FrameOf({}, 0, samples), ""};
}

void take(Bench& bench, long number, const std::vector<std::int16_t>& samples, int suspect = 0)
{
    bench.take(FrameOf(Clock::time_point(std::chrono::seconds(number)), number, samples, suspect));
}

// At 64,000 samples a second a period of 64 samples is 1000 Hz; at 0.02 V a
// count (from -2.5 V) an amplitude of A counts is 0.04 A V from peak to peak,
// and a mean of 128 counts is 0.06 V. A square wave high for 16 of 64 is 25 %.
TEST(BenchLimits, HiddenWavesPassOrFailTheLimitsTheirMakingSays)
{
    const std::vector<std::int16_t> sine1k = sineFrame(128, 60, 64), sine1k2 = sineFrame(128, 60, 64000 / 1200.0),
                                    small = sineFrame(128, 40, 64), square = squareFrame(40, 200, 64, 16);
    using Q = Quantity;
    const std::optional<double> open;
    const struct {
        const char* name;
        const std::vector<std::int16_t>& frame;
        Limits limits;
        std::set<Quantity> fails;
    } rows[] = {
        {"1000 Hz within 995..1005 Hz", sine1k, LimitsOf({{Q::Frequency, {995, 1005}}}), {}},
        {"1200 Hz above 1005 Hz", sine1k2, LimitsOf({{Q::Frequency, {995, 1005}}}), {Q::Frequency}},
        {"1000 Hz below an open-ended 1100 Hz..", sine1k, LimitsOf({{Q::Frequency, {1100, open}}}), {Q::Frequency}},
        {"a period of 1 ms within ..1.01 ms", sine1k, LimitsOf({{Q::Period, {open, 0.00101}}}), {}},
        {"2.4 V from peak to peak, at least 2 V", sine1k, LimitsOf({{Q::PeakToPeak, {2, open}}}), {}},
        {"1.6 V from peak to peak, below 2 V", small, LimitsOf({{Q::PeakToPeak, {2, open}}}), {Q::PeakToPeak}},
        {"a mean of 0.06 V, above ..0 V", sine1k, LimitsOf({{Q::Mean, {open, 0}}}), {Q::Mean}},
        {"25 % duty cycle within 20..30 %", square, LimitsOf({{Q::DutyCycle, {20, 30}}}), {}},
        {"25 % duty cycle below 45..55 %", square, LimitsOf({{Q::DutyCycle, {45, 55}}}), {Q::DutyCycle}},
        {"two limits failed at once, one kept",
         small,
         LimitsOf({{Q::PeakToPeak, {2, open}}, {Q::Frequency, {995, 1005}}, {Q::Max, {open, 0}}}),
         {Q::PeakToPeak, Q::Max}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        bench.setRate(64000);
        bench.setCalibration({0.02, -2.5, "V"});
        bench.setLimits(row.limits);
        const Heard heard(bench);
        take(bench, 1, row.frame);
        ASSERT_EQ(heard.told.size(), 1u);
        EXPECT_TRUE(heard.told[0].touch(C::kVerdict)) << "told with the frame judged";
        ASSERT_TRUE(bench.lastVerdict().has_value());
        EXPECT_TRUE(bench.lastVerdict()->tested);
        EXPECT_EQ(FailedQuantities(*bench.lastVerdict()), row.fails);
        EXPECT_EQ(bench.limitCheck().tested(), 1);
        EXPECT_EQ(bench.limitCheck().failed(), row.fails.empty() ? 0 : 1);
        EXPECT_EQ(bench.shownVerdict()->failures, bench.lastVerdict()->failures) << "the frame shown is that frame";
    }
}

TEST(BenchLimits, NothingIsJudgedWhileNothingCanFail)
{
    Bench bench;
    bench.setMask({5, false}); // a mask, but no reference to hold frames to
    const Heard heard(bench);
    take(bench, 1, sineFrame(128, 60, 64));
    EXPECT_FALSE(heard.told.at(0).touch(C::kVerdict));
    EXPECT_FALSE(bench.lastVerdict().has_value());
    EXPECT_FALSE(bench.shownVerdict().has_value());
    EXPECT_EQ(bench.limitCheck().tested() + bench.limitCheck().untested(), 0);
    EXPECT_TRUE(bench.failingFrames().empty());
    EXPECT_EQ(bench.setup().mask, (MaskSettings{5, false})) << "kept for the setup all the same";
}

// A long run of a sine with noise of up to 2 counts, kept 150 frames deep; the
// seed puts a glitch to the top rail into some frames and takes a sample out
// of others. Held to the clean sine within 5 counts, and to at most 170 counts
// from peak to peak (the clean frames have at most 164), exactly the whole
// glitched frames fail, and they are the ones marked in the history.
TEST(BenchLimits, ExactlyTheGlitchedFramesOfALongRunFail)
{
    const unsigned seed = 3737;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<std::int16_t> clean = sineFrame(128, 80, 64);
    const struct {
        const char* name;
        Limits limits;
        MaskSettings mask;
    } rows[] = {
        {"the mask", {}, {5, false}},
        {"a peak-to-peak limit", LimitsOf({{Quantity::PeakToPeak, {std::nullopt, 170}}}), {}},
        {"both", LimitsOf({{Quantity::PeakToPeak, {std::nullopt, 170}}}), {5, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-2, 2), at(0, 510), width(1, 3);
        std::bernoulli_distribution glitched(0.08), broken(0.05), outOfStep(0.03);
        Bench bench;
        bench.setHistorySize(150);
        bench.setReference(referenceOf(clean));
        bench.setLimits(row.limits);
        bench.setMask(row.mask);
        enum Kind { Clean, Glitch, NotWhole };
        std::vector<Kind> log(1); // by frame number, from 1
        const Heard heard(bench);
        for (long n = 1; n <= 600; ++n) {
            std::vector<std::int16_t> frame = clean;
            for (std::int16_t& s : frame)
                s = static_cast<std::int16_t>(s + noise(random));
            const bool glitch = glitched(random), missing = broken(random), suspect = outOfStep(random);
            const int from = at(random), samples = width(random);
            if (glitch)
                std::fill_n(frame.begin() + from, samples, std::int16_t{255});
            if (missing)
                frame[static_cast<std::size_t>((from + 256) % 513)] = kMissingSample;
            take(bench, n, frame, suspect ? 4 : 0);
            log.push_back(missing || suspect ? NotWhole : glitch ? Glitch : Clean);
            ASSERT_EQ(bench.lastVerdict()->failed(), log.back() == Glitch) << "frame " << n;
        }
        long tested = 0, failed = 0;
        for (const Kind k : log)
            tested += k != NotWhole, failed += k == Glitch;
        EXPECT_EQ(bench.limitCheck().tested(), tested - 1) << "the log's first is no frame";
        EXPECT_EQ(bench.limitCheck().failed(), failed);
        EXPECT_EQ(bench.limitCheck().untested(), 600 - (tested - 1));
        EXPECT_GT(failed, 20) << "the seed made glitches";
        EXPECT_EQ(heard.told.size(), 600u);

        const History& history = bench.viewer().history();
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < history.size(); ++i)
            if (log[static_cast<std::size_t>(history.number(i))] == Glitch)
                expected.push_back(i);
        EXPECT_EQ(bench.failingFrames(), expected) << "the marks of the frames kept";
        // From the oldest kept, Next failure steps through exactly those frames and no further.
        bench.show(0);
        std::vector<std::size_t> stepped;
        if (!expected.empty() && expected.front() == 0)
            stepped.push_back(0);
        while (stepped.size() <= history.size() && bench.showNextFailure())
            stepped.push_back(*bench.viewer().shownIndex());
        EXPECT_EQ(stepped, expected);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(bench.viewer().shownIndex(), expected.back()) << "no failure after the last: it stays there";
        ASSERT_TRUE(bench.showPreviousFailure());
        EXPECT_EQ(bench.viewer().shownIndex(), expected[expected.size() - 2]);
        ASSERT_TRUE(bench.shownVerdict().has_value());
        EXPECT_TRUE(bench.shownVerdict()->failed()) << "a frame shown from the history says it failed";
        bench.show(expected.back() + 1 == history.size() ? 0 : expected.back() + 1);
        EXPECT_EQ(bench.shownVerdict()->failed(), false);
    }
}

TEST(BenchLimits, FramesNotWholeAreUntestedAndTheCountsReset)
{
    Bench bench;
    bench.setLimits(LimitsOf({{Quantity::Max, {std::nullopt, 100}}}));
    std::vector<std::int16_t> missing = sineFrame(128, 60, 64);
    missing[10] = kMissingSample;
    take(bench, 1, sineFrame(128, 60, 64));
    take(bench, 2, missing);
    take(bench, 3, sineFrame(128, 60, 64), 2); // out of step
    take(bench, 4, sineFrame(50, 10, 64));
    EXPECT_EQ(bench.limitCheck().tested(), 2);
    EXPECT_EQ(bench.limitCheck().failed(), 1);
    EXPECT_EQ(bench.limitCheck().untested(), 2);
    EXPECT_EQ(bench.failingFrames(), std::vector<std::size_t>{0}) << "frames not whole are not failures";
    bench.show(1);
    ASSERT_TRUE(bench.shownVerdict().has_value());
    EXPECT_FALSE(bench.shownVerdict()->tested);

    const Heard heard(bench);
    bench.resetLimitCounts();
    EXPECT_EQ(heard.told, std::vector<Changes>{C::kVerdict});
    EXPECT_EQ(bench.limitCheck().tested() + bench.limitCheck().failed() + bench.limitCheck().untested(), 0);
    EXPECT_FALSE(bench.lastVerdict().has_value()) << "told again, the last failure would be taken for a new one";
    EXPECT_EQ(bench.failingFrames(), std::vector<std::size_t>{0}) << "the frames kept keep their marks";
    take(bench, 5, sineFrame(128, 60, 64));
    EXPECT_EQ(bench.limitCheck().tested(), 1);
    EXPECT_EQ(bench.limitCheck().failed(), 1);
}

// Frames are held to the mask as they are drawn: a new reference or another
// trigger judges the frames kept again, and the counts are then theirs.
TEST(BenchLimits, AReferenceOrTriggerChangeMovesTheMask)
{
    const std::vector<std::int16_t> low = sineFrame(100, 50, 100), high = sineFrame(110, 50, 100);
    Bench bench;
    bench.setMask({5, false});
    bench.setReference(referenceOf(low));
    take(bench, 1, low);
    take(bench, 2, high);
    take(bench, 3, low);
    EXPECT_EQ(bench.failingFrames(), std::vector<std::size_t>{1});

    const Heard heard(bench);
    bench.showOlder(); // frame 2, the high one
    bench.keepReference();
    ASSERT_EQ(heard.told.size(), 2u);
    EXPECT_EQ(heard.told[1], C::kReference | C::kVerdict);
    EXPECT_EQ(bench.failingFrames(), (std::vector<std::size_t>{0, 2})) << "the low ones fail the high reference";
    EXPECT_EQ(bench.limitCheck().tested(), 3);
    EXPECT_EQ(bench.limitCheck().failed(), 2);
    EXPECT_FALSE(bench.lastVerdict().has_value());
    EXPECT_FALSE(bench.shownVerdict()->failed()) << "the frame shown is the reference itself";

    // Sines shifted by whole samples, aligned on their rising crossing, all
    // lie on the aligned reference; drawn as they came, they do not.
    const TriggerSettings normal{TriggerMode::Normal, Edge::Rising, 128, 3, 200};
    Bench aligned;
    aligned.setTrigger(normal);
    aligned.setMask({1, false});
    take(aligned, 1, sineFrame(128, 100, 100));
    aligned.keepReference();
    for (long n = 2; n <= 8; ++n)
        take(aligned, n, sineFrame(128, 100, 100, 2 * std::numbers::pi * 7 * static_cast<double>(n) / 100));
    EXPECT_TRUE(aligned.failingFrames().empty());
    aligned.setTrigger({TriggerMode::Off});
    EXPECT_EQ(aligned.failingFrames().size(), 7u) << "judged again as they are drawn now";
    aligned.setTrigger(normal);
    EXPECT_TRUE(aligned.failingFrames().empty());
}

// A mean drawn over the last frames, kept as the reference; a recording
// opened, judged once it is all read and with no newest verdict to act on.
TEST(BenchLimits, TheMeanBecomesTheReferenceAndARecordingIsJudgedWhole)
{
    Bench bench;
    EXPECT_FALSE(bench.maskFromMean()) << "no mean shown";
    bench.setAverage(4);
    for (long n = 1; n <= 4; ++n)
        take(bench, n, sineFrame(128 + static_cast<double>(2 * n), 60, 64));
    ASSERT_TRUE(bench.maskFromMean());
    ASSERT_TRUE(bench.overlays().reference().has_value());
    EXPECT_EQ(SampleVector(bench.overlays().reference()->frame), sineFrame(133, 60, 64)) << "the mean of 130..136";
    bench.setMask({2, false});
    EXPECT_EQ(bench.failingFrames(), (std::vector<std::size_t>{0, 3})) << "130 and 136 lie 3 counts off 133";
    bench.show(0);
    EXPECT_FALSE(bench.maskFromMean()) << "a frame from the history is no mean";

    const Heard heard(bench);
    {
        const Bench::Batch batch(bench);
        bench.clearHistory();
        for (long n = 1; n <= 5; ++n)
            bench.keep(FrameOf({}, n, sineFrame(n == 3 ? 140 : 133, 60, 64)));
        bench.historyRead();
    }
    ASSERT_EQ(heard.told.size(), 1u);
    EXPECT_TRUE(heard.told[0].touch(C::kVerdict));
    EXPECT_EQ(bench.failingFrames(), std::vector<std::size_t>{2});
    EXPECT_EQ(bench.limitCheck().tested(), 5);
    EXPECT_FALSE(bench.lastVerdict().has_value()) << "no frame of a file is a new one";
}

} // namespace
