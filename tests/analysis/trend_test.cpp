// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A quantity's trend over many hours in bounded room, judged against every
// value it was given; what its axes and pointer say.

#include "analysis/bench.h"
#include "analysis/trend.h"
#include "analysis/trend_axes.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/heard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace analysis;
using Clock = std::chrono::system_clock;

struct Logged {
    double at;
    std::optional<double> value;
};

// What the buckets should hold, from the log of every frame: each bucket
// the frames whose times lie in it, in order, none left over.
void ExpectBucketsTrue(const Trend& trend, const std::vector<Logged>& log, std::size_t from)
{
    std::size_t f = from;
    for (const TrendBucket& b : trend.buckets()) {
        ASSERT_LT(f, log.size()) << "a bucket past the frames";
        TrendBucket truth{b.index, log[f].at, log[f].at, 0, 0, 0, 0, 0};
        for (; f < log.size() && log[f].at <= b.to; ++f) {
            truth.to = log[f].at;
            ++truth.frames;
            if (const auto v = log[f].value) {
                truth.min = truth.valued ? std::min(truth.min, *v) : *v;
                truth.max = truth.valued ? std::max(truth.max, *v) : *v;
                truth.last = *v;
                ++truth.valued;
            }
        }
        ASSERT_EQ(b, truth) << "the bucket from " << b.from << " to " << b.to;
    }
    EXPECT_EQ(f, log.size()) << "every frame in a bucket";
}

// A board left running for about ten hours: frames every third of a second
// or so, a wandering value with noise, stretches of frames not whole (a
// cable pulled), "Auto" stopped now and then, and one glitch.
TEST(Trend, ALongRunStaysInItsBoundAndEachBucketHoldsItsFramesTrue)
{
    constexpr unsigned seed = 20260101;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(0.3, 0.4), noise(-0.5, 0.5), chance(0, 1);
    constexpr int kFrames = 100000;
    const int glitchAt = std::uniform_int_distribution<int>(1000, kFrames - 1000)(random);
    Trend trend(Trends::kFirstWidth, Trends::kLongestPause);
    std::vector<Logged> log;
    log.reserve(kFrames);
    double at = 1.7e9, level = 1000;
    int cut = 0; // frames still to come not whole
    for (int f = 0; f < kFrames; ++f) {
        at += chance(random) < 1e-4 ? 600 : jitter(random);
        if (chance(random) < 1e-4)
            cut = 2000;
        level += noise(random) * 0.1;
        std::optional<double> value = level + noise(random);
        if (cut > 0 || chance(random) < 0.01)
            value.reset();
        cut = std::max(0, cut - 1);
        if (f == glitchAt)
            value = 5000;
        log.push_back({at, value});
        trend.add(at, value);
        ASSERT_LE(trend.buckets().size(), Trend::kMostBuckets) << "after frame " << f;
        if (f % 20000 == 19999)
            ExpectBucketsTrue(trend, log, 0);
    }
    ExpectBucketsTrue(trend, log, 0);
    EXPECT_GT(trend.buckets().size(), Trend::kMostBuckets / 4) << "no coarser than the bound asks";
    const auto glitch = std::find_if(trend.buckets().begin(), trend.buckets().end(),
                                     [&](const TrendBucket& b) { return b.to >= log[glitchAt].at; });
    EXPECT_EQ(glitch->max, 5000) << "one frame's glitch among thousands shows";
    EXPECT_EQ(trend.range()->second, 5000);
}

TEST(Trend, GapsAndPausesBreakTheLine)
{
    Trend trend(1, 10);
    const struct {
        double at;
        std::optional<double> value;
    } frames[] = {{0, 1}, {1, 2}, {2, std::nullopt}, {3, 4}, {4, 5}, {30, 6}, {31, 7}};
    for (const auto& f : frames)
        trend.add(f.at, f.value);
    ASSERT_EQ(trend.buckets().size(), std::size(frames)) << "a frame a bucket";
    const bool joined[] = {false, true, false, false, true, false, true};
    for (std::size_t i = 0; i < std::size(joined); ++i)
        EXPECT_EQ(trend.joined(i), joined[i]) << "bucket " << i;
    EXPECT_EQ(trend.buckets()[2].valued, 0) << "not whole: a gap, not a zero";
    EXPECT_EQ(*trend.range(), std::pair(1.0, 7.0));
}

// Frames in a window of the last hour, an hour of them and then more: what
// is older than an hour before the newest goes, the rest stays whole.
TEST(Trend, AWindowOfTheLastHoursDropsWhatIsOlder)
{
    Trend trend(1.0 / 16, 10, 3600);
    std::vector<Logged> log;
    for (double at = 0; at <= 3 * 3600; at += 5) {
        log.push_back({at, at});
        trend.add(at, at);
    }
    const double newest = log.back().at;
    ASSERT_FALSE(trend.empty());
    const TrendBucket& oldest = trend.buckets().front();
    EXPECT_GE(oldest.to, newest - 3600) << "none wholly older than the hour";
    EXPECT_LE(oldest.from, newest - 3600) << "the hour kept whole";
    EXPECT_EQ(trend.buckets().back().to, newest);
    const auto kept = std::find_if(log.begin(), log.end(), [&](const Logged& l) { return l.at >= oldest.from; });
    ExpectBucketsTrue(trend, log, static_cast<std::size_t>(kept - log.begin()));

    trend.setSpan(600);
    EXPECT_GE(trend.buckets().front().to, newest - 600) << "narrowed: dropped at once";
    EXPECT_LE(trend.buckets().front().from, newest - 600);
}

TEST(Trend, AClockSetBackPutsTheFrameAtTheNewest)
{
    Trend trend(1, 10);
    trend.add(100, 1);
    trend.add(50, 3);
    ASSERT_EQ(trend.buckets().size(), 1u);
    EXPECT_EQ(trend.buckets()[0], (TrendBucket{0, 100, 100, 2, 2, 1, 3, 3}));
}

values::Frame Timed(int second, const std::vector<std::int16_t>& samples, int suspect = 0)
{
    return FrameOf(Clock::time_point(std::chrono::seconds(1'700'000'000 + second)), second, samples, suspect);
}

// Through a frame's measurements: each quantity in its unit, a frame not
// whole a gap in every one, a frame without a period a gap in the times alone.
TEST(Trends, EachQuantityOfTheFramesInItsUnit)
{
    Trends trends(1000, {0.5, 0, "V"});
    std::vector<std::int16_t> missing = sineFrame(128, 100, 64);
    missing[7] = -1;
    const values::Frame frames[] = {Timed(0, sineFrame(128, 100, 64)), Timed(1, missing),
                                    Timed(2, sineFrame(128, 100, 64), 3), Timed(3, std::vector<std::int16_t>(513, 50))};
    for (const values::Frame& f : frames)
        trends.take(f);
    const auto values = [&](Quantity q) {
        std::vector<std::optional<double>> out;
        for (const TrendBucket& b : trends.of(q).buckets())
            out.push_back(b.valued ? std::optional(b.last) : std::nullopt);
        return out;
    };
    const std::vector<std::optional<double>> frequency = values(Quantity::Frequency);
    ASSERT_EQ(frequency.size(), 4u);
    EXPECT_NEAR(frequency[0].value_or(0), 1000.0 / 64, 0.1) << "Hz at the rate";
    EXPECT_EQ(frequency[1], std::nullopt) << "a sample missing";
    EXPECT_EQ(frequency[2], std::nullopt) << "samples of another answer";
    EXPECT_EQ(frequency[3], std::nullopt) << "flat: no period";
    EXPECT_EQ(values(Quantity::Max), (std::vector<std::optional<double>>{114, std::nullopt, std::nullopt, 25}))
        << "in volts";
    EXPECT_TRUE(trends.timed());
    EXPECT_EQ(trends.chosen().buckets().front().from, 1'700'000'000.0);
}

TEST(Trends, FramesWithoutTimesArePlacedByTheOrderTheyCame)
{
    const auto flat = std::vector<std::int16_t>(513, 50);
    const struct {
        const char* name;
        std::vector<Clock::time_point> times;
        bool timed;
        std::vector<double> places;
    } rows[] = {
        {"none has a time", {values::kNoTime, values::kNoTime, values::kNoTime}, false, {0, 1, 2}},
        {"the first has none", {values::kNoTime, Clock::time_point(std::chrono::seconds(9))}, false, {0, 1}},
        {"one amid timed frames: at the newest time",
         {Clock::time_point(std::chrono::seconds(5)), values::kNoTime, Clock::time_point(std::chrono::seconds(8))},
         true,
         {5, 8}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Trends trends;
        for (const auto at : row.times)
            trends.take(FrameOf(at, 1, flat));
        EXPECT_EQ(trends.timed(), row.timed);
        std::vector<double> places;
        for (const TrendBucket& b : trends.chosen().buckets())
            places.push_back(b.from);
        EXPECT_EQ(places, row.places);
    }
}

// Told when what is drawn changes, and only then; made again from the frames
// kept when the units change; begun again with another recording.
TEST(Trends, TheBenchKeepsOneAndSaysWhenItChanges)
{
    Bench bench(100);
    Heard heard(bench);
    const auto last = [&bench] { return bench.trends().chosen().buckets().back(); };
    bench.take(Timed(0, sineFrame(128, 100, 64)));
    EXPECT_TRUE(heard.told.back().touch(Changes::kTrend)) << "a new bucket";
    bench.take(Timed(0, sineFrame(128, 100, 64)));
    EXPECT_FALSE(heard.told.back().touch(Changes::kTrend)) << "the same values in the same bucket";
    EXPECT_EQ(last().frames, 2);
    bench.take(Timed(0, sineFrame(128, 50, 64)));
    EXPECT_TRUE(heard.told.back().touch(Changes::kTrend)) << "the last bucket's values";

    bench.setCalibration({0.5, 0, "V"});
    EXPECT_TRUE(heard.told.back().touch(Changes::kTrend));
    EXPECT_EQ(last().frames, 3) << "the frames kept, again";
    EXPECT_EQ(last().max, 100) << "peak-to-peak in volts";
    heard.told.clear();
    bench.setRate(0);
    EXPECT_FALSE(heard.told.back().touch(Changes::kTrend)) << "the same units";

    bench.setTrendQuantity(Quantity::Max);
    EXPECT_EQ(heard.told.back(), Changes::kTrend);
    EXPECT_EQ(last().max, 114) << "its past with it";

    const Bench::Batch opened(bench);
    bench.clearHistory();
    for (int i = 0; i < 300; ++i)
        bench.keep(Timed(100 + i, sineFrame(128, 10 + i % 7, 64)));
    bench.historyRead();
    long frames = 0;
    for (const TrendBucket& b : bench.trends().chosen().buckets())
        frames += b.frames;
    EXPECT_EQ(frames, 300) << "all of the recording, past the frames the history keeps";
    EXPECT_EQ(bench.trends().chosen().buckets().front().from, 1'700'000'100.0);
}

// Set the time zone for a test, and back again.
class Zone {
public:
    explicit Zone(const char* zone)
    {
        if (const char* was = std::getenv("TZ"))
            was_ = was;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~Zone()
    {
        if (was_)
            setenv("TZ", was_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;

private:
    std::optional<std::string> was_;
};

// 2026-01-01 00:00 UTC, 05:30 on a clock five and a half hours ahead.
constexpr double kNewYear = 1767225600;

TEST(TrendAxes, TicksAtTheLocalClocksRoundTimes)
{
    const Zone ahead("XST-5:30");
    const struct {
        const char* name;
        double from, to;
        bool timed;
        int target;
        std::vector<std::string> labels;
        double first;
    } rows[] = {
        {"ten minutes: every two",
         kNewYear + 100,
         kNewYear + 700,
         true,
         6,
         {"05:32", "05:34", "05:36", "05:38", "05:40"},
         kNewYear + 120},
        {"ten hours: every two on the local clock, not UTC's",
         kNewYear,
         kNewYear + 36000,
         true,
         6,
         {"06:00", "08:00", "10:00", "12:00", "14:00"},
         kNewYear + 1800},
        {"under a minute a step: with seconds",
         kNewYear,
         kNewYear + 50,
         true,
         6,
         {"05:30:00", "05:30:10", "05:30:20", "05:30:30", "05:30:40", "05:30:50"},
         kNewYear},
        {"frames in the order they came, from 1", 0, 99, false, 6, {"20", "40", "60", "80", "100"}, 19},
        {"backwards: none", kNewYear, kNewYear - 10, true, 6, {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TrendTicks ticks = TrendTimeTicks(row.from, row.to, row.timed, row.target);
        EXPECT_EQ(ticks.labels, row.labels);
        ASSERT_EQ(ticks.at.size(), row.labels.size());
        if (!ticks.at.empty()) {
            EXPECT_EQ(ticks.at.front(), row.first);
        }
    }
    EXPECT_EQ(TrendTimeTicks(kNewYear, kNewYear + 40 * 86400.0, true, 8).labels.size(), 8u) << "days apart";
}

// The chart holds still while the trend grows inside what it spans, and
// moves once a frame falls outside it.
TEST(TrendAxes, TheChartsSpanMovesOnlyWhenTheTrendLeavesIt)
{
    Trend trend(1, 10);
    TrendFrame frame;
    std::vector<TrendFrame> seen;
    const double values[] = {10, 12, 11, 10.5, 12, 30};
    for (int s = 0; s < 6; ++s) {
        trend.add(kNewYear + 5 + s, values[s]);
        frame = TrendFrameOf(trend, true, frame);
        seen.push_back(frame);
    }
    EXPECT_EQ(seen[0], (TrendFrame{kNewYear, kNewYear + 60, 9.5, 10.5})) << "a minute round one frame";
    EXPECT_EQ(seen[1], (TrendFrame{kNewYear, kNewYear + 60, 9.8, 12.2})) << "the second value outside";
    for (int s = 2; s < 5; ++s)
        EXPECT_EQ(seen[static_cast<std::size_t>(s)], seen[1]) << "frame " << s << " inside";
    EXPECT_EQ(seen[5], (TrendFrame{kNewYear, kNewYear + 60, 8, 32})) << "a glitch";
    trend.add(kNewYear + 70, 20);
    EXPECT_EQ(TrendFrameOf(trend, true, seen[5]).to, kNewYear + 120) << "past its end: a step on";
    const Trend none;
    EXPECT_EQ(TrendFrameOf(none, true, seen[5]), seen[5]) << "nothing to span";
}

TEST(TrendAxes, ThePointerSaysWhenAndWhat)
{
    const Zone utc("UTC0");
    const ShownUnit kHz{"kHz", 1000}, volts{"V", 1};
    const struct {
        const char* name;
        TrendBucket bucket;
        bool timed;
        ShownUnit unit;
        std::string says;
    } rows[] = {
        {"one frame",
         {0, kNewYear + 61, kNewYear + 61, 1, 1, 1001.7, 1001.7, 1001.7},
         true,
         kHz,
         "00:01:01: 1.002 kHz"},
        {"many, some without a value",
         {0, kNewYear, kNewYear + 16, 48, 46, 998.2, 1005, 1002},
         true,
         kHz,
         "00:00:00 \u2013 00:00:16: 0.9982 to 1.005 kHz, last 1.002 (frames: 48), without a value: 2"},
        {"a gap",
         {0, kNewYear, kNewYear + 2, 6, 0, 0, 0, 0},
         true,
         volts,
         "00:00:00 \u2013 00:00:02: no value (frames: 6)"},
        {"placed by the order they came", {0, 9, 9, 1, 1, -0.25, -0.25, -0.25}, false, volts, "frame 10: -0.2500 V"},
        {"many of them",
         {0, 0, 3, 4, 4, 1, 2, 2},
         false,
         volts,
         "frames 1 \u2013 4: 1.000 to 2.000 V, last 2.000 (frames: 4)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TrendPointText(row.bucket, row.timed, row.unit), row.says) << row.name;
    EXPECT_EQ(TrendPointText(rows[0].bucket, true, kHz, 0, ","), "00:01:01: 1,002 kHz") << "the decimal mark given";
    EXPECT_EQ(TrendPointText(rows[4].bucket, false, volts, 0.5),
              "frames 1 \u2013 4: 1.0 to 2.0 V, last 2.0 (frames: 4)")
        << "to the resolution given";
}

} // namespace
