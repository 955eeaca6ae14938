// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench's statistics of the measurements: which frames go into them, and
// which changes begin them again.

#include "analysis/bench.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/heard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace analysis;
using C = Changes;

std::vector<std::int16_t> flat(int level)
{
    return std::vector<std::int16_t>(513, static_cast<std::int16_t>(level));
}

// Whole, one sample missing, or an answer out of step.
enum class Whole { Yes, Missing, Suspect };

values::Frame frameOf(long number, std::vector<std::int16_t> samples, Whole whole = Whole::Yes)
{
    if (whole == Whole::Missing)
        samples[200] = kMissingSample;
    return FrameOf({}, number, samples, whole == Whole::Suspect ? 3 : 0);
}

// Each change that makes the frames measured another way begins the
// statistics again, in the rate and calibration it leaves; the others leave
// them as they were.
TEST(BenchStatistics, BeginAgainWhenWhatIsMeasuredChanges)
{
    const struct {
        const char* name;
        std::function<void(Bench&)> change;
        bool resets;
    } rows[] = {
        {"another trigger",
         [](Bench& b) {
             b.setTrigger({TriggerMode::Auto, Edge::Falling, 90, 3, 128});
         },
         true},
        {"the trigger as it is", [](Bench& b) { b.setTrigger({}); }, false},
        {"Single armed", [](Bench& b) { b.armSingle(); }, true},
        {"another calibration",
         [](Bench& b) {
             b.setCalibration({0.02, -2.5, "V"});
         },
         true},
        {"the calibration as it is", [](Bench& b) { b.setCalibration({}); }, false},
        {"a mean", [](Bench& b) { b.setAverage(4); }, true},
        {"no mean, as before", [](Bench& b) { b.setAverage(0); }, false},
        {"other spectrum settings",
         [](Bench& b) {
             b.setSpectrum({WindowFunction::Hann, true, false});
         },
         true},
        {"the spectrum as it is", [](Bench& b) { b.setSpectrum({}); }, false},
        {"another rate", [](Bench& b) { b.setRate(2000); }, true},
        {"the rate as it is", [](Bench& b) { b.setRate(1000); }, false},
        {"a setup with another calibration",
         [](Bench& b) {
             analysis::Setup s = b.setup();
             s.calibration = {2, 0, "mV"};
             b.applySetup(s);
         },
         true},
        {"the setup in force again", [](Bench& b) { b.applySetup(b.setup()); }, false},
        {"another source followed", [](Bench& b) { b.restart(); }, true},
        {"Reset statistics", [](Bench& b) { b.resetStatistics(); }, true},
        {"fewer frames kept", [](Bench& b) { b.setHistorySize(50); }, false},
        {"the persistence on", [](Bench& b) { b.setPersistence(true); }, false},
        {"the waterfall shown", [](Bench& b) { b.setWaterfallShown(true); }, false},
        {"the frame shown kept as the reference", [](Bench& b) { b.keepReference(); }, false},
        {"a frame picked from the history", [](Bench& b) { b.show(0); }, false},
        {"another source's name", [](Bench& b) { b.setSource("lab/a"); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        bench.setRate(1000);
        bench.take(frameOf(1, sineFrame(128, 60, 64)));
        bench.take(frameOf(2, sineFrame(128, 60, 64), Whole::Missing));
        bench.take(frameOf(3, sineFrame(128, 50, 32)));
        ASSERT_EQ(bench.statistics().frames(), 3);
        const Heard heard(bench);
        row.change(bench);
        const MeasurementStatistics& s = bench.statistics();
        EXPECT_EQ(s.frames(), row.resets ? 0 : 3);
        EXPECT_EQ(s.whole(), row.resets ? 0 : 2);
        bool told = false;
        for (const Changes c : heard.told)
            told = told || c.touch(C::kStatistics);
        EXPECT_EQ(told, row.resets) << "told of the statistics exactly when they began again";
        EXPECT_EQ(s.sampleRate(), bench.viewer().sampleRate()) << "in the rate in force";
        EXPECT_EQ(s.calibration(), bench.viewer().calibration()) << "in the calibration in force";
    }
}

// Seeded frames, a share of them not whole: counted, left out of the
// numbers, which agree with sums worked out here from the samples.
TEST(BenchStatistics, TheFramesShownAgreeWithTheirSamples)
{
    const unsigned seed = 20260611;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> mean(60, 190), amplitude(5, 60);
    const Calibration volts{0.02, -2.5, "V"};
    Bench bench;
    bench.setCalibration(volts);
    struct Level {
        std::vector<double> min, max, mean, peakToPeak;
    } want;
    const int frames = 240;
    for (int n = 1; n <= frames; ++n) {
        const Whole whole = n % 7 == 0 ? Whole::Missing : n % 11 == 0 ? Whole::Suspect : Whole::Yes;
        const std::vector<std::int16_t> samples = sineFrame(mean(random), amplitude(random), 20 + n % 40, n);
        bench.take(frameOf(n, samples, whole));
        if (whole != Whole::Yes)
            continue;
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        long double sum = 0;
        for (const std::int16_t v : samples)
            sum += v;
        want.min.push_back(volts.offset + volts.gain * *low);
        want.max.push_back(volts.offset + volts.gain * *high);
        want.mean.push_back(volts.offset + volts.gain * static_cast<double>(sum / 513));
        want.peakToPeak.push_back(volts.gain * (*high - *low));
    }
    const MeasurementStatistics& s = bench.statistics();
    EXPECT_EQ(s.frames(), frames);
    EXPECT_EQ(s.whole(), static_cast<long>(want.min.size()));
    EXPECT_EQ(s.whole(), frames - frames / 7 - frames / 11 + frames / 77);
    const struct {
        Quantity q;
        const std::vector<double>& values;
    } quantities[] = {{Quantity::Min, want.min},
                      {Quantity::Max, want.max},
                      {Quantity::Mean, want.mean},
                      {Quantity::PeakToPeak, want.peakToPeak}};
    for (const auto& [q, values] : quantities) {
        SCOPED_TRACE(NameOf(q));
        long double sum = 0;
        for (const double v : values)
            sum += v;
        const long double centre = sum / static_cast<long double>(values.size());
        long double squares = 0;
        for (const double v : values)
            squares += (v - centre) * (v - centre);
        const QuantityStatistics got = s.of(q);
        EXPECT_EQ(got.kept, static_cast<long>(values.size()));
        EXPECT_NEAR(got.min, *std::min_element(values.begin(), values.end()), 1e-12);
        EXPECT_NEAR(got.max, *std::max_element(values.begin(), values.end()), 1e-12);
        EXPECT_NEAR(got.mean, static_cast<double>(centre), 1e-12);
        ASSERT_TRUE(got.deviation.has_value());
        EXPECT_NEAR(*got.deviation, std::sqrt(static_cast<double>(squares / (values.size() - 1))), 1e-12);
        ASSERT_TRUE(got.current.has_value()) << "the newest frame is whole";
        EXPECT_NEAR(*got.current, values.back(), 1e-12);
    }
}

// What goes in is what the window measures of each frame it shows as it
// comes: not a frame the trigger holds back, nor one that comes while a
// person looks back; and the mean, when there is one.
TEST(BenchStatistics, OfTheFramesShownAsTheyCome)
{
    const std::vector<std::int16_t> crossing = sineFrame(128, 100, 100);
    Bench bench;
    bench.setTrigger({TriggerMode::Normal, Edge::Rising, 128, 3, 200});
    bench.take(frameOf(1, crossing));
    bench.take(frameOf(2, flat(90)));
    EXPECT_EQ(bench.statistics().frames(), 1) << "Normal let the flat frame by";
    bench.showOlder();
    bench.take(frameOf(3, crossing));
    EXPECT_EQ(bench.statistics().frames(), 1) << "looking back, the frame that came is not shown";
    bench.showNewest();
    bench.take(frameOf(4, crossing));
    EXPECT_EQ(bench.statistics().frames(), 2);

    bench.setTrigger({});
    bench.setAverage(2);
    bench.take(frameOf(5, flat(10)));
    bench.take(frameOf(6, flat(20)));
    const QuantityStatistics mean = bench.statistics().of(Quantity::Mean);
    EXPECT_EQ(mean.current, 15.0) << "the mean of the two, as shown";
    EXPECT_EQ(mean.min, 10.0);
    EXPECT_EQ(mean.kept, 2);
}

// A recording opened: its frames as the history keeps them, measured as
// they were recorded; begun again from them in a new unit, until live
// frames come.
TEST(BenchStatistics, OfARecordingItsFramesAsKept)
{
    Bench bench(4);
    bench.take(frameOf(1, flat(100)));
    const Heard heard(bench);
    {
        const Bench::Batch batch(bench);
        bench.clearHistory();
        for (int n = 1; n <= 6; ++n)
            bench.keep(frameOf(n, flat(n), n == 5 ? Whole::Missing : Whole::Yes));
        bench.show(0);
        bench.historyRead();
    }
    ASSERT_EQ(heard.told.size(), 1u);
    EXPECT_TRUE(heard.told[0].touch(C::kStatistics));
    const auto max = [&bench] { return bench.statistics().of(Quantity::Max); };
    EXPECT_EQ(bench.statistics().frames(), 4) << "frames 3 to 6, as kept";
    EXPECT_EQ(bench.statistics().whole(), 3) << "frame 5 has a sample missing";
    EXPECT_EQ(max().min, 3.0);
    EXPECT_EQ(max().max, 6.0);
    EXPECT_EQ(max().mean, 13.0 / 3);

    bench.setCalibration({2, 0, "mV"});
    EXPECT_EQ(bench.statistics().frames(), 4) << "the recording's frames again, in the new unit";
    EXPECT_EQ(max().max, 12.0);
    EXPECT_EQ(bench.statistics().calibration().unit, "mV");

    bench.showNewest();
    bench.take(frameOf(7, flat(7)));
    EXPECT_EQ(bench.statistics().frames(), 5) << "live frames go on from the recording's";
    bench.setCalibration({});
    EXPECT_EQ(bench.statistics().frames(), 0) << "live frames came: a new unit begins them from none";
    bench.take(frameOf(8, flat(8)));
    EXPECT_EQ(bench.statistics().frames(), 1);
    bench.resetStatistics();
    EXPECT_EQ(bench.statistics().frames(), 0);
}

} // namespace
