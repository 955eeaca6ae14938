// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench without a window: each change is one call with a whole value, told
// once to whoever listens with the parts it touched, and what the bench then
// shows.

#include "analysis/bench.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/heard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace analysis;
using Clock = std::chrono::system_clock;

std::vector<std::int16_t> flat(int level)
{
    return std::vector<std::int16_t>(513, static_cast<std::int16_t>(level));
}

void takeNumbered(Bench& bench, int frames)
{
    for (int n = 1; n <= frames; ++n)
        bench.take(FrameOf(Clock::time_point(std::chrono::seconds(n)), n, flat(n), 0));
}

// Rising through 128 at samples 100, 200, ...: aligned at position 200, the
// first 100 samples drawn lie outside the frame.
const std::vector<std::int16_t> kCrossing = sineFrame(128, 100, 100);
const TriggerSettings kNormalAt200{TriggerMode::Normal, Edge::Rising, 128, 3, 200};

using C = Changes;

TEST(Bench, EachChangeIsToldOnceWithThePartsItTouched)
{
    const analysis::Setup wholeSetup{{TriggerMode::Normal, Edge::Falling, 90, 3, 300},
                                     {0.02, -2.5, "V"},
                                     {WindowFunction::BlackmanHarris, false, false},
                                     2000,
                                     16,
                                     {}};
    BenchSettings lastRun;
    static_cast<analysis::Setup&>(lastRun) = wholeSetup;
    lastRun.history = 250;
    lastRun.persistence = true;
    lastRun.waterfall = true;
    const struct {
        const char* name;
        std::function<void(Bench&)> before;
        std::function<void(Bench&)> change;
        Changes told; // none: nothing told
        std::function<void(const Bench&)> shows;
    } rows[] = {
        {"the trigger, every field at once",
         {},
         [](Bench& b) {
             b.setTrigger({TriggerMode::Normal, Edge::Falling, 90, 5, 300});
         },
         C::kTrigger | C::kTriggerState | C::kStatistics,
         [](const Bench& b) {
             EXPECT_EQ(b.viewer().triggerSettings(), (TriggerSettings{TriggerMode::Normal, Edge::Falling, 90, 5, 300}));
             EXPECT_EQ(b.viewer().triggerStatus().state(), TriggerState::Armed);
         }},
        {"Single armed",
         {},
         [](Bench& b) { b.armSingle(); },
         C::kTrigger | C::kTriggerState | C::kStatistics,
         [](const Bench& b) {
             EXPECT_EQ(b.viewer().triggerSettings().mode, TriggerMode::Single);
             EXPECT_TRUE(b.viewer().armed());
         }},
        {"other spectrum settings: the waterfall made again by them",
         [](Bench& b) { b.take(FrameOf({}, 1, kCrossing, 0)); },
         [](Bench& b) {
             b.setSpectrum({WindowFunction::BlackmanHarris, false, false});
         },
         C::kSpectrum | C::kWaterfall | C::kStatistics,
         [](const Bench& b) {
             SpectrumAnalyser analyser(513);
             const FrameSpectrum expected = analyser.compute(kCrossing, {WindowFunction::BlackmanHarris, false, false});
             EXPECT_EQ(b.viewer().spectrum().level, expected.level);
             ASSERT_EQ(b.overlays().waterfall().size(), 1);
             EXPECT_EQ(b.overlays().waterfall().levels(0), expected.level);
         }},
        {"the spectrum's settings as they are: the waterfall stays",
         [](Bench& b) { b.take(FrameOf({}, 1, kCrossing, 0)); }, [](Bench& b) { b.setSpectrum({}); }, C::kSpectrum,
         [](const Bench& b) { EXPECT_EQ(b.overlays().waterfall().size(), 1); }},
        {"a calibration: the readings in its unit, the waterfall's legend made again",
         [](Bench& b) { b.take(FrameOf({}, 1, sineFrame(128, 100, 64), 0)); },
         [](Bench& b) {
             b.setCalibration({0.02, -2.5, "V"});
         },
         C::kCalibration | C::kWaterfall | C::kStatistics,
         [](const Bench& b) {
             const Reading min = b.viewer().readings().front();
             EXPECT_EQ(min.value, "-1.94") << "28 counts at 0.02 V from -2.5 V";
             EXPECT_EQ(min.unit, "V");
         }},
        {"a rate",
         {},
         [](Bench& b) { b.setRate(48000.55); },
         C::kRate | C::kStatistics,
         [](const Bench& b) { EXPECT_EQ(b.viewer().sampleRate(), 48000.55) << "as it was given"; }},
        {"fewer frames kept than hold the frame picked: the oldest kept is shown",
         [](Bench& b) {
             takeNumbered(b, 5);
             b.show(0);
         },
         [](Bench& b) { b.setHistorySize(2); }, C::kHistory | C::kShown,
         [](const Bench& b) {
             EXPECT_EQ(b.viewer().history().size(), 2u);
             EXPECT_EQ(b.viewer().shownNumber(), 4);
         }},
        {"fewer frames kept, the frame picked among them", [](Bench& b) { takeNumbered(b, 5); },
         [](Bench& b) { b.setHistorySize(3); }, C::kHistory,
         [](const Bench& b) { EXPECT_EQ(b.viewer().shownNumber(), 5); }},
        {"a mean",
         {},
         [](Bench& b) { b.setAverage(4); },
         C::kAverage | C::kStatistics,
         [](const Bench& b) { EXPECT_EQ(b.viewer().averager().frames(), 4); }},
        {"the persistence on: from the frames kept", [](Bench& b) { takeNumbered(b, 3); },
         [](Bench& b) { b.setPersistence(true); }, C::kPersistence,
         [](const Bench& b) {
             EXPECT_TRUE(b.overlays().persistenceOn());
             EXPECT_EQ(b.overlays().persistence().frames(), 3);
         }},
        {"the frame shown kept as the reference, as it is drawn",
         [](Bench& b) {
             b.setTrigger(kNormalAt200);
             b.take(FrameOf(Clock::time_point(std::chrono::seconds(7)), 7, kCrossing, 0));
         },
         [](Bench& b) { b.keepReference(); }, C::kReference,
         [](const Bench& b) {
             const auto& reference = b.overlays().reference();
             ASSERT_TRUE(reference.has_value());
             EXPECT_EQ(SampleVector(reference->frame), b.viewer().drawn());
             EXPECT_EQ(reference->frame.missing, 100) << "the samples the alignment left outside the frame";
             EXPECT_EQ(reference->frame.number, 7);
             EXPECT_EQ(reference->frame.at, Clock::time_point(std::chrono::seconds(7)));
             EXPECT_EQ(reference->path, "");
             EXPECT_EQ(b.overlays().difference().maxAbs, 0) << "the frame shown against itself";
         }},
        {"no frame to keep as the reference",
         {},
         [](Bench& b) { b.keepReference(); },
         {},
         [](const Bench& b) { EXPECT_FALSE(b.overlays().reference().has_value()); }},
        {"a setup whole: the reference it does not name dropped",
         [](Bench& b) {
             b.take(FrameOf({}, 1, kCrossing, 0));
             b.keepReference();
         },
         [&](Bench& b) { b.applySetup(wholeSetup); },
         C::kTrigger | C::kTriggerState | C::kCalibration | C::kSpectrum | C::kWaterfall | C::kRate | C::kAverage |
             C::kReference | C::kStatistics,
         [&](const Bench& b) {
             EXPECT_EQ(b.setup(), wholeSetup);
             EXPECT_FALSE(b.overlays().reference().has_value());
         }},
        {"what the settings file kept",
         {},
         [&](Bench& b) { b.applySettings(lastRun); },
         C::kTrigger | C::kTriggerState | C::kCalibration | C::kSpectrum | C::kWaterfall | C::kRate | C::kAverage |
             C::kHistory | C::kPersistence | C::kWaterfallShown | C::kStatistics,
         [&](const Bench& b) { EXPECT_EQ(b.settings(), lastRun); }},
        {"a frame shown",
         {},
         [](Bench& b) { b.take(FrameOf({}, 1, kCrossing, 0)); },
         C::kHistory | C::kTriggerState | C::kWaterfallRow | C::kShown | C::kStatistics,
         [](const Bench& b) { EXPECT_EQ(b.viewer().drawn(), kCrossing); }},
        {"a frame shown, the persistence on", [](Bench& b) { b.setPersistence(true); },
         [](Bench& b) { b.take(FrameOf({}, 1, kCrossing, 0)); },
         C::kHistory | C::kTriggerState | C::kWaterfallRow | C::kShown | C::kPersistence | C::kStatistics,
         [](const Bench& b) { EXPECT_EQ(b.overlays().persistence().frames(), 1); }},
        {"a frame Normal does not let through", [](Bench& b) { b.setTrigger(kNormalAt200); },
         [](Bench& b) { b.take(FrameOf({}, 1, flat(90), 0)); }, C::kHistory | C::kTriggerState | C::kWaterfallRow,
         [](const Bench& b) {
             EXPECT_FALSE(b.viewer().haveFrame());
             EXPECT_EQ(b.viewer().history().size(), 1u);
         }},
        {"a frame picked from the history", [](Bench& b) { takeNumbered(b, 3); }, [](Bench& b) { b.showOlder(); },
         C::kHistory | C::kShown, [](const Bench& b) { EXPECT_EQ(b.viewer().drawn(), flat(2)); }},
        {"frames read in a batch: told once", [](Bench& b) { takeNumbered(b, 2); },
         [](Bench& b) {
             const Bench::Batch batch(b);
             b.clearHistory();
             for (int n = 10; n < 13; ++n)
                 b.keep(FrameOf({}, n, flat(n), 0));
             b.show(0);
         },
         C::kHistory | C::kShown | C::kStatistics,
         [](const Bench& b) {
             EXPECT_EQ(b.viewer().history().size(), 3u);
             EXPECT_EQ(b.viewer().drawn(), flat(10));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        if (row.before)
            row.before(bench);
        const Heard heard(bench);
        row.change(bench);
        if (row.told.none()) {
            EXPECT_TRUE(heard.told.empty());
        } else {
            ASSERT_EQ(heard.told.size(), 1u) << "one change, told once";
            EXPECT_EQ(heard.told[0], row.told);
        }
        row.shows(bench);
    }
}

// Every field of the trigger goes in one change: the trigger and the mean
// never see three of the new fields with one of the old, and the mean starts
// again once.
TEST(Bench, TheTriggerChangesWhole)
{
    Bench bench;
    bench.setAverage(4);
    for (long n = 1; n <= 3; ++n)
        bench.take(FrameOf({}, n, kCrossing, 0));
    ASSERT_EQ(bench.viewer().averager().held(), 3);
    const TriggerSettings changed{TriggerMode::Normal, Edge::Falling, 90, 3, 300};
    const Heard heard(bench);
    bench.setTrigger(changed);
    EXPECT_EQ(heard.triggers, std::vector<TriggerSettings>{changed});
    EXPECT_EQ(bench.viewer().averager().held(), 0) << "frames aligned another way would blur the mean";
    bench.take(FrameOf({}, 4, sineFrame(128, 100, 100, 3.14159), 0));
    EXPECT_EQ(bench.viewer().averager().held(), 1);
}

// A setup's limits and mask come back in the setup the bench gives, so that
// one loaded and saved again keeps them; the settings of the last run and
// another setup without them take them away only as a setup does.
TEST(Bench, ASetupsLimitsAndMaskAreKeptWithIt)
{
    Bench bench;
    analysis::Setup watched;
    watched.limits[IndexOf(Quantity::Frequency)] = {995.0, 1005.0};
    watched.mask = {0.5, true};
    bench.applySetup(watched);
    EXPECT_EQ(bench.setup().limits, watched.limits);
    EXPECT_EQ(bench.setup().mask, watched.mask);
    const auto saved = ParseSetup(SetupText(bench.setup()), "saved.ini");
    ASSERT_TRUE(std::holds_alternative<analysis::Setup>(saved));
    EXPECT_EQ(std::get<analysis::Setup>(saved).limits, watched.limits) << "through the file, as saved";
    EXPECT_EQ(std::get<analysis::Setup>(saved).mask, watched.mask);
    bench.applySettings(bench.settings());
    EXPECT_EQ(bench.setup().mask, watched.mask) << "the last run's settings leave them";
    bench.applySetup(analysis::Setup{});
    EXPECT_EQ(bench.setup().limits, Limits{});
    EXPECT_EQ(bench.setup().mask, MaskSettings{});
}

// A listener that stops listening when told leaves the others told all the
// same; one that has stopped is told nothing more.
TEST(Bench, ListenersComeAndGo)
{
    Bench bench;
    struct Leaving : BenchListener {
        Bench* bench = nullptr;
        int told = 0;
        void benchChanged(Changes) override
        {
            ++told;
            bench->stopListening(this);
        }
    } leaving;
    leaving.bench = &bench;
    bench.listen(&leaving);
    const Heard staying(bench);
    bench.setRate(1000);
    bench.setRate(2000);
    EXPECT_EQ(leaving.told, 1);
    EXPECT_EQ(staying.told.size(), 2u);
}

// Another source followed: nothing of the first is left, its frames go
// through the trigger and the mean as they came, and the waterfall holds them.
TEST(Bench, ARestartKeepsOnlyTheFramesTakenAgain)
{
    Bench bench;
    bench.setAverage(2);
    bench.setPersistence(true);
    takeNumbered(bench, 4);
    const Heard heard(bench);
    {
        const Bench::Batch batch(bench);
        bench.restart();
        for (long n = 20; n < 23; ++n)
            bench.retake(FrameOf({}, n, flat(static_cast<int>(n)), 0));
        bench.retaken();
    }
    ASSERT_EQ(heard.told.size(), 1u);
    EXPECT_TRUE(heard.told[0].touch(C::kWaterfall | C::kHistory | C::kShown));
    EXPECT_EQ(bench.viewer().history().size(), 3u);
    EXPECT_EQ(bench.viewer().average(), std::vector<double>(513, 21.5)) << "the mean of the last two";
    EXPECT_EQ(bench.viewer().averager().held(), 2);
    EXPECT_EQ(bench.overlays().persistence().frames(), 3) << "the frames taken again, not those before";
    EXPECT_EQ(bench.overlays().waterfall().size(), 3);
}

} // namespace
