// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/measure.h"
#include "analysis/readout.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using analysis::Measure;

TEST(Measurements, OfFramesMadeFromAFormula)
{
    const struct {
        const char* name;
        std::vector<std::int16_t> frame;
        double min, max, mean, rms, acRms; // from the formula
        double period; // 0: none
        double duty; // 0: none
    } rows[] = {
        // A sine of amplitude A: mean M, AC RMS A/sqrt(2), RMS sqrt(M^2 + A^2/2).
        {"sine 100 +- 50, period 64", sineFrame(100, 50, 64), 50, 150, 100, std::sqrt(100 * 100 + 50 * 50 / 2.0),
         50 / std::sqrt(2.0), 64, 0.5},
        {"sine 133 +- 120, period 128.25", sineFrame(133, 120, 513 / 4.0), 13, 253, 133,
         std::sqrt(133 * 133 + 120 * 120 / 2.0), 120 / std::sqrt(2.0), 128.25, 0.5},
        // A square wave high a quarter of each 40 samples.
        {"square 25%", squareFrame(20, 220, 40, 10), 20, 220, 20 + 200 * (130 / 513.0), 0, 0, 40, 0.25},
        {"constant", std::vector<std::int16_t>(513, 77), 77, 77, 77, 77, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto m = Measure(row.frame);
        EXPECT_TRUE(m.valid);
        EXPECT_EQ(m.missing, 0);
        EXPECT_NEAR(m.min, row.min, 0.5);
        EXPECT_NEAR(m.max, row.max, 0.5);
        EXPECT_NEAR(m.peakToPeak, row.max - row.min, 1.0);
        EXPECT_NEAR(m.mean, row.mean, 0.5);
        if (row.rms > 0) {
            EXPECT_NEAR(m.rms, row.rms, 0.01 * row.rms);
            EXPECT_NEAR(m.acRms, row.acRms, 0.01 * row.acRms + 0.3);
        }
        if (row.period > 0) {
            ASSERT_TRUE(m.period.has_value());
            EXPECT_NEAR(*m.period, row.period, 0.2);
            ASSERT_TRUE(m.dutyCycle.has_value());
            EXPECT_NEAR(*m.dutyCycle, row.duty, 0.02);
        } else {
            EXPECT_FALSE(m.period.has_value()) << "a constant has no period";
        }
    }
}

TEST(Measurements, NoiseDoesNotMakeExtraCrossings)
{
    // +-2 counts of alternating noise on a slow sine: the hysteresis keeps one crossing a period.
    auto frame = sineFrame(128, 60, 171);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::int16_t>(frame[i] + (i % 2 ? 1 : -1));
    const auto m = Measure(frame, 3.0);
    ASSERT_TRUE(m.period.has_value());
    EXPECT_NEAR(*m.period, 171, 0.5);
}

TEST(Measurements, AFrameWithMissingSamplesIsNotValid)
{
    auto frame = sineFrame(100, 50, 64);
    for (std::size_t i = 476; i < 513; ++i)
        frame[i] = -1;
    const auto m = Measure(frame);
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.missing, 37);
    EXPECT_GE(m.min, 50) << "the -1s are no values";
}

TEST(Readings, CopiedAsNameTabValueTabUnit)
{
    const auto m = Measure(sineFrame(100, 50, 64));
    const std::string samples = analysis::ReadingsText(analysis::Readings(m, 0));
    EXPECT_EQ(samples.substr(0, samples.find('\n')), "min\t50\tcounts") << "whole counts have no decimals";
    EXPECT_NE(samples.find("\nperiod\t64.0"), std::string::npos) << samples;
    EXPECT_NE(samples.find("\tsamples\n"), std::string::npos);
    EXPECT_NE(samples.find("\nmissing\t0\tsamples\n"), std::string::npos);
    const char* names[] = {"min",    "max",    "mean",      "peak-to-peak", "RMS",
                           "AC RMS", "period", "frequency", "duty cycle",   "missing"};
    const auto readings = analysis::Readings(m, 6400);
    ASSERT_EQ(readings.size(), 10u);
    for (std::size_t i = 0; i < readings.size(); ++i)
        EXPECT_EQ(readings[i].name, names[i]);
    // At 6400 samples a second, 64 samples are 10 ms: 100 Hz.
    EXPECT_EQ(readings[6].unit, "ms");
    EXPECT_EQ(readings[6].value.substr(0, 5), "10.00");
    EXPECT_EQ(readings[7].unit, "Hz");
    EXPECT_EQ(readings[7].value.substr(0, 5), "100.0");
}

// The sine of the tests below in a unit: its values, mean and RMS worked out from the samples themselves.
struct SineInVolts {
    std::vector<std::int16_t> frame = sineFrame(100, 50, 64);
    double mean = 0, rms = 0, acRms = 0;
    SineInVolts(double gain, double offset)
    {
        for (std::int16_t s : frame)
            mean += offset + gain * s;
        mean /= 513;
        for (std::int16_t s : frame) {
            const double v = offset + gain * s;
            rms += v * v;
            acRms += (v - mean) * (v - mean);
        }
        rms = std::sqrt(rms / 513);
        acRms = std::sqrt(acRms / 513);
    }
};

int decimalsOf(const std::string& value, char point)
{
    const auto at = value.find(point);
    return at == std::string::npos ? 0 : static_cast<int>(value.size() - at - 1);
}

// Each reading with the decimals its resolution gives, in its unit, and true
// to within half its last digit. 513 samples of a sine of 64: 8 whole periods
// (7 between the first and last rising crossing, so the period is known to a
// seventh of a sample), and the mean of 513 values to a 513th of a count.
TEST(Readings, DigitsTheResolutionGivesInTheUnitsAsked)
{
    struct Expected {
        double value;
        int decimals;
        const char* unit;
    };
    const SineInVolts counts(1, 0), volts(0.02, -2.56), inverted(-0.02, 2.56);
    // Each row names its Calibration and format: without it GCC 12 at -O3 warns falsely that their texts may be
    // uninitialised.
    const struct {
        const char* name;
        analysis::Calibration calibration;
        double rate;
        analysis::ReadingFormat format;
        std::vector<Expected> readings; // min, max, mean, peak-to-peak, RMS, AC RMS, period, frequency, duty cycle
    } rows[] = {
        {"counts and samples",
         analysis::Calibration{},
         0,
         analysis::ReadingFormat{},
         {{50, 0, "counts"},
          {150, 0, "counts"},
          {counts.mean, 1, "counts"},
          {100, 0, "counts"},
          {counts.rms, 1, "counts"},
          {counts.acRms, 2, "counts"},
          {64, 1, "samples"},
          {1 / 64.0, 5, "1/sample"},
          {50, 1, "%"}}},
        {"volts at 6400 samples a second",
         analysis::Calibration{0.02, -2.56, "V"},
         6400,
         analysis::ReadingFormat{},
         {{-1.56, 2, "V"},
          {0.44, 2, "V"},
          {volts.mean, 4, "V"},
          {2, 2, "V"},
          {volts.rms, 4, "V"},
          {volts.acRms, 4, "V"},
          {10, 2, "ms"},
          {100, 1, "Hz"},
          {50, 1, "%"}}},
        {"a gain below 0 turns min and max round",
         analysis::Calibration{-0.02, 2.56, "V"},
         0,
         analysis::ReadingFormat{},
         {{-0.44, 2, "V"},
          {1.56, 2, "V"},
          {inverted.mean, 4, "V"},
          {2, 2, "V"},
          {inverted.rms, 4, "V"},
          {inverted.acRms, 4, "V"},
          {64, 1, "samples"},
          {1 / 64.0, 5, "1/sample"},
          {50, 1, "%"}}},
        {"copied: s and Hz",
         analysis::Calibration{0.02, -2.56, "V"},
         6400,
         analysis::kCopiedFormat,
         {{-1.56, 2, "V"},
          {0.44, 2, "V"},
          {volts.mean, 4, "V"},
          {2, 2, "V"},
          {volts.rms, 4, "V"},
          {volts.acRms, 4, "V"},
          {0.01, 5, "s"},
          {100, 1, "Hz"},
          {50, 1, "%"}}},
        {"a fast board: microseconds and kilohertz",
         analysis::Calibration{},
         1.5e6,
         analysis::ReadingFormat{",", true},
         {{50, 0, "counts"},
          {150, 0, "counts"},
          {counts.mean, 1, "counts"},
          {100, 0, "counts"},
          {counts.rms, 1, "counts"},
          {counts.acRms, 2, "counts"},
          {64 / 1.5, 2, "\u00b5s"},
          {1500 / 64.0, 2, "kHz"},
          {50, 1, "%"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto readings = analysis::Readings(Measure(counts.frame), row.rate, row.calibration, row.format);
        ASSERT_EQ(readings.size(), row.readings.size() + 1);
        for (std::size_t i = 0; i < row.readings.size(); ++i) {
            const Expected& e = row.readings[i];
            const analysis::Reading& r = readings[i];
            const char point = row.format.point[0];
            SCOPED_TRACE(r.name + " " + r.value + " " + r.unit);
            EXPECT_EQ(r.unit, e.unit);
            EXPECT_EQ(decimalsOf(r.value, point), e.decimals);
            std::string number = r.value;
            if (const auto at = number.find(point); at != std::string::npos)
                number[at] = '.';
            EXPECT_NEAR(std::strtod(number.c_str(), nullptr), e.value, 0.5 * std::pow(10, -e.decimals) * 1.0001);
        }
        EXPECT_EQ(readings.back().value, "0");
        EXPECT_EQ(readings.back().unit, "samples");
    }
}

TEST(Readings, AFrameWithNoValuesHasNoLevels)
{
    const auto readings = analysis::Readings(Measure(std::vector<std::int16_t>(513, -1)), 0);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(readings[i].value, "-") << readings[i].name;
    EXPECT_EQ(readings[9].value, "513") << "missing";
}

// The lines a program reads ahead of the measurements: which frame, its local
// time to the millisecond, the trigger's state.
TEST(Readings, CopiedWithTheFramesHeadLines)
{
    const char* zone = std::getenv("TZ");
    const std::string before = zone ? zone : "";
    const auto at = [](long long ms) { return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms)); };
    const struct {
        const char* name;
        const char* zone;
        long long ms; // since 1970 began, UTC
        const char* time;
    } rows[] = {
        {"UTC", "UTC0", 1797249787412, "2026-12-14T12:03:07.412"},
        {"5:45 ahead", "NPT-5:45", 1797249787412, "2026-12-14T17:48:07.412"},
        {"a whole second", "UTC0", 1797249787000, "2026-12-14T12:03:07.000"},
        {"just before 1970", "UTC0", -1, "1969-12-31T23:59:59.999"},
    };
    const auto readings = analysis::Readings(Measure(sineFrame(100, 50, 64)), 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setenv("TZ", row.zone, 1);
        tzset();
        const std::string text =
            analysis::ReadingsText(readings, analysis::CopiedHead{17, at(row.ms), "Triggered", ""});
        EXPECT_EQ(text,
                  "frame\t17\ntime\t" + std::string(row.time) + "\ntrigger\tTriggered\n" +
                      analysis::ReadingsText(readings));
    }
    if (zone)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
