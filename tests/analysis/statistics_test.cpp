// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Statistics of the measurements over many frames: against sums the test
// works out itself, the same to the last bit in any order, frames not whole
// left out and counted, a reset, and the text Ctrl+C copies.

#include "analysis/exact_sum.h"
#include "analysis/measure.h"
#include "analysis/statistics.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace analysis;

TEST(ExactSum, KeepsWhatARunningDoubleRoundsAway)
{
    const struct {
        const char* name;
        std::vector<double> terms;
        double sum;
    } rows[] = {
        {"a small term between two large ones", {1e16, 1, -1e16, 1}, 2},
        {"the smallest double beside the largest", {1e308, 4.9e-324, -1e308}, 4.9e-324},
        {"ten tenths: the tenth's own rounding, not the running one's", std::vector<double>(10, 0.1), 1.0},
        {"below zero", {-3.25, 1e-20, -1e-20, 0.125}, -3.125},
        {"nothing", {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExactSum s;
        for (double t : row.terms)
            s.add(t);
        EXPECT_EQ(s.value(), row.sum);
    }
    // (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60: the product's rounding loses the 2^-60.
    ExactSum square;
    square.addProduct(1 + std::ldexp(1.0, -30), 1 + std::ldexp(1.0, -30));
    square.add(-1);
    square.add(-std::ldexp(1.0, -29));
    EXPECT_EQ(square.value(), std::ldexp(1.0, -60));
}

TEST(ExactSum, TermsAndTheirNegativesInAnyOrderSumToZero)
{
    const unsigned seed = 20261214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-1070, 1000);
    std::vector<double> terms;
    for (int i = 0; i < 20000; ++i) {
        terms.push_back(std::ldexp(mantissa(random), exponent(random)));
        terms.push_back(-terms.back());
    }
    std::shuffle(terms.begin(), terms.end(), random);
    ExactSum s;
    for (std::size_t i = 0; i < terms.size() / 2; ++i)
        s.add(terms[i]);
    const ExactSum::Split half = s.split();
    EXPECT_NE(half.hi, 0);
    EXPECT_LE(std::abs(half.lo), std::abs(half.hi) * 0x1p-52) << "lo is what hi could not hold";
    for (std::size_t i = terms.size() / 2; i < terms.size(); ++i)
        s.add(terms[i]);
    EXPECT_EQ(s.value(), 0);
}

// Frames of known shapes from a seed: sines and squares of every size, every
// seventh with a sample missing, every eleventh with samples another answer's,
// every thirteenth flat (no period).
std::vector<Measurements> seededFrames(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> mean(60, 190), amplitude(5, 60), period(20, 150);
    std::vector<Measurements> frames;
    for (int f = 0; f < count; ++f) {
        std::vector<std::int16_t> frame;
        if (f % 13 == 12)
            frame.assign(513, static_cast<std::int16_t>(mean(random)));
        else if (f % 2)
            frame = sineFrame(mean(random), amplitude(random), period(random), f);
        else
            frame = squareFrame(static_cast<int>(mean(random) - amplitude(random)),
                                static_cast<int>(mean(random) + amplitude(random)), static_cast<int>(period(random)),
                                10 + f % 9);
        if (f % 7 == 6)
            frame[static_cast<std::size_t>(f % 513)] = kMissingSample;
        frames.push_back(MeasureFrame(frame, f % 11 == 10 ? 3 : 0));
    }
    return frames;
}

// The statistics worked out the long way: every value kept, two passes in long double.
struct Reference {
    long kept = 0;
    double min = 0, max = 0, mean = 0, deviation = 0;
};
Reference referenceOf(const std::vector<double>& values)
{
    Reference r{static_cast<long>(values.size())};
    if (values.empty())
        return r;
    r.min = *std::min_element(values.begin(), values.end());
    r.max = *std::max_element(values.begin(), values.end());
    long double sum = 0;
    for (double v : values)
        sum += v;
    const long double mean = sum / values.size();
    long double squares = 0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    r.mean = static_cast<double>(mean);
    r.deviation = values.size() > 1 ? static_cast<double>(std::sqrt(squares / (values.size() - 1))) : 0;
    return r;
}

// Each quantity of a frame in the unit, from the measurements' own fields.
using ValueOf = std::function<std::optional<double>(const Measurements&)>;
std::vector<std::pair<Quantity, ValueOf>> valuesInVoltsAt(double rate, const Calibration& c)
{
    const auto level = [](std::function<double(const Measurements&)> f) {
        return [f](const Measurements& m) { return std::optional<double>(f(m)); };
    };
    return {
        {Quantity::Min, level([c](const Measurements& m) { return c.offset + c.gain * m.max; })}, // gain < 0
        {Quantity::Max, level([c](const Measurements& m) { return c.offset + c.gain * m.min; })},
        {Quantity::Mean, level([c](const Measurements& m) { return c.offset + c.gain * m.mean; })},
        {Quantity::PeakToPeak, level([c](const Measurements& m) { return -c.gain * m.peakToPeak; })},
        {Quantity::Rms,
         level([c](const Measurements& m) { return std::hypot(c.offset + c.gain * m.mean, c.gain * m.acRms); })},
        {Quantity::AcRms, level([c](const Measurements& m) { return -c.gain * m.acRms; })},
        {Quantity::Period,
         [rate](const Measurements& m) { return m.period ? std::optional(*m.period / rate) : std::nullopt; }},
        {Quantity::Frequency,
         [rate](const Measurements& m) { return m.period ? std::optional(rate / *m.period) : std::nullopt; }},
        {Quantity::DutyCycle,
         [](const Measurements& m) { return m.dutyCycle ? std::optional(100 * *m.dutyCycle) : std::nullopt; }},
    };
}

TEST(MeasurementStatistics, AgreeWithSumsWorkedOutApart)
{
    const double rate = 48000;
    const Calibration volts{-0.0195, 2.5, "V"};
    const std::vector<Measurements> frames = seededFrames(7, 400);
    MeasurementStatistics statistics(rate, volts);
    for (const Measurements& m : frames)
        statistics.take(m);
    const long whole = std::count_if(frames.begin(), frames.end(), [](const Measurements& m) { return m.valid; });
    EXPECT_EQ(statistics.frames(), 400);
    EXPECT_EQ(statistics.whole(), whole);
    EXPECT_LT(whole, 400 - 400 / 7) << "frames not whole were made";
    for (const auto& [q, value] : valuesInVoltsAt(rate, volts)) {
        SCOPED_TRACE(NameOf(q));
        std::vector<double> values;
        for (const Measurements& m : frames)
            if (const auto v = value(m); m.valid && v)
                values.push_back(*v);
        const Reference want = referenceOf(values);
        const QuantityStatistics got = statistics.of(q);
        ASSERT_EQ(got.kept, want.kept);
        const double size = std::max(std::abs(want.max), std::abs(want.min));
        EXPECT_NEAR(got.min, want.min, 2e-15 * size);
        EXPECT_NEAR(got.max, want.max, 2e-15 * size);
        EXPECT_NEAR(got.mean, want.mean, 2e-15 * size);
        ASSERT_TRUE(got.deviation.has_value());
        EXPECT_NEAR(*got.deviation, want.deviation, 1e-12 * want.deviation);
        const Measurements& newest = frames.back();
        EXPECT_EQ(got.current.has_value(), newest.valid && value(newest).has_value());
    }
    EXPECT_LT(statistics.of(Quantity::Period).kept, statistics.of(Quantity::Mean).kept)
        << "a flat frame is whole, with levels and no period";
}

TEST(MeasurementStatistics, TheSameToTheLastBitInAnyOrder)
{
    const Calibration offsetFar{1e-3, 1e6, "mV"};
    const std::vector<Measurements> frames = seededFrames(11, 300);
    MeasurementStatistics inOrder(1e6, offsetFar);
    for (const Measurements& m : frames)
        inOrder.take(m);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("shuffle seed " + std::to_string(seed));
        std::vector<Measurements> shuffled = frames;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
        MeasurementStatistics other(1e6, offsetFar);
        for (const Measurements& m : shuffled)
            other.take(m);
        for (Quantity q : kAllQuantities) {
            SCOPED_TRACE(NameOf(q));
            const QuantityStatistics a = inOrder.of(q), b = other.of(q);
            EXPECT_EQ(a.kept, b.kept);
            EXPECT_EQ(a.min, b.min);
            EXPECT_EQ(a.max, b.max);
            EXPECT_EQ(a.mean, b.mean);
            EXPECT_EQ(a.deviation, b.deviation);
        }
    }
}

TEST(MeasurementStatistics, AResetStartsAfreshInTheUnitsGiven)
{
    const std::vector<Measurements> before = seededFrames(3, 50), after = seededFrames(4, 30);
    MeasurementStatistics statistics;
    for (const Measurements& m : before)
        statistics.take(m);
    statistics.reset(1000, {2, 0, "mV"});
    EXPECT_EQ(statistics.frames(), 0);
    EXPECT_EQ(statistics.whole(), 0);
    for (const StatisticsRow& row : StatisticsRows(statistics)) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.current + row.min + row.max + row.mean + row.deviation, "-----");
        EXPECT_EQ(row.count, "0/0");
    }
    MeasurementStatistics fresh(1000, {2, 0, "mV"});
    for (const Measurements& m : after) {
        statistics.take(m);
        fresh.take(m);
    }
    for (Quantity q : kAllQuantities) {
        SCOPED_TRACE(NameOf(q));
        EXPECT_EQ(statistics.of(q).kept, fresh.of(q).kept);
        EXPECT_EQ(statistics.of(q).mean, fresh.of(q).mean);
        EXPECT_EQ(statistics.of(q).deviation, fresh.of(q).deviation);
    }
    EXPECT_EQ(StatisticsRows(statistics)[0].unit, "mV");
    statistics.reset();
    EXPECT_EQ(statistics.frames(), 0);
    EXPECT_EQ(statistics.calibration().unit, "mV") << "a plain reset keeps the units";
}

// Two square waves of 40 samples at 1 kHz, high 10 and 20 of them, in volts,
// and one not whole between them.
TEST(MeasurementStatistics, CopiedAsAHeadThenALineAQuantity)
{
    MeasurementStatistics statistics(1000, {0.5, 0, "V"});
    statistics.take(Measure(squareFrame(100, 200, 40, 10)));
    auto broken = squareFrame(100, 200, 40, 10);
    broken[5] = kMissingSample;
    statistics.take(Measure(broken));
    statistics.take(Measure(squareFrame(100, 200, 40, 20)));
    const std::string text = StatisticsText(statistics);
    std::vector<std::string> lines;
    for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    ASSERT_EQ(lines.size(), 10u) << text;
    EXPECT_EQ(lines[0], "statistics\tcurrent\tmin\tmax\tmean\tstandard deviation\tn\tunit");
    EXPECT_EQ(lines[1], "min\t50.0000\t50.0000\t50.0000\t50.0000\t0.0000\t2/3\tV");
    EXPECT_EQ(lines[4], "peak-to-peak\t50.0000\t50.0000\t50.0000\t50.0000\t0.0000\t2/3\tV");
    EXPECT_EQ(lines[7], "period\t0.0400000\t0.0400000\t0.0400000\t0.0400000\t0.0000000\t2/3\ts");
    EXPECT_EQ(lines[8], "frequency\t25.0000\t25.0000\t25.0000\t25.0000\t0.0000\t2/3\tHz");
    // The duty cycles as the measurements have them (the crossings fall between samples), to four decimals.
    const double low = 100 * *Measure(squareFrame(100, 200, 40, 10)).dutyCycle;
    const double high = 100 * *Measure(squareFrame(100, 200, 40, 20)).dutyCycle;
    char duty[200];
    std::snprintf(duty, sizeof duty, "duty cycle\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t2/3\t%%", high, low, high,
                  (low + high) / 2, (high - low) / std::sqrt(2.0));
    EXPECT_EQ(lines[9], duty);
    EXPECT_EQ(StatisticsRows(statistics)[6].unit, "ms") << "on screen the period takes a shorter unit";
    EXPECT_EQ(StatisticsRows(statistics)[6].mean, "40.0000");
    EXPECT_EQ(StatisticsRows(statistics, {",", true})[3].mean.find(','), 2u) << "the decimal mark given";

    MeasurementStatistics one;
    one.take(Measure(squareFrame(100, 200, 40, 10)));
    EXPECT_EQ(StatisticsRows(one)[2].deviation, "-") << "no spread from one frame";
}

} // namespace
