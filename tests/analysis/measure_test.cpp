// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/measure.h"
#include "analysis/readout.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(samples.substr(0, samples.find('\n')), "min\t50.000\tcounts");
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

} // namespace
