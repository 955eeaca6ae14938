// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Numbers as a person reads them: ticks on 1-2-5 steps, the unit that keeps
// labels short, and readouts with the digits their resolution gives.

#include "analysis/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace analysis;

// The ticks of a range worked out by hand: the finest 1-2-5 step with at most
// `target` ticks in it.
TEST(Numbers, TicksOnTheFinestStepThatFits)
{
    const struct {
        const char* name;
        double low, high;
        int target;
        double step, first;
        int count;
    } rows[] = {
        {"a frame's samples", 0, 512, 6, 100, 0, 6}, // 50 would give 11
        {"counts", 0, 255, 6, 50, 0, 6},
        {"tiny", 1e-9, 5e-9, 5, 1e-9, 1e-9, 5},
        {"huge", 0, 3e12, 4, 1e12, 0, 4},
        {"negative", -7.3, -2.1, 6, 1, -7, 5}, // 0.5 would give 10
        {"across zero", -0.35, 0.35, 5, 0.2, -0.2, 3}, // 0.1 would give 7
        {"given backwards", 10, 0, 3, 5, 0, 3},
        {"ends on ticks only after rounding", 0.1, 0.3, 3, 0.1, 0.1, 3},
        {"a flat line at 128", 128, 128, 5, 50, 50, 4}, // 28..228
        {"a flat line at 0", 0, 0, 5, 0.5, -1, 5}, // -1..1
        {"fewer than two asked for", 0, 10, 0, 10, 0, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Ticks t = NiceTicks(row.low, row.high, row.target);
        EXPECT_DOUBLE_EQ(t.step, row.step);
        EXPECT_NEAR(t.first, row.first, row.step * 1e-9);
        EXPECT_EQ(t.count, row.count);
    }
    EXPECT_EQ(NiceTicks(std::nan(""), 1, 5).count, 0);
    EXPECT_EQ(NiceTicks(0, INFINITY, 5).count, 0);
    EXPECT_EQ(NiceTicks(-1e308, 1e308, 5).count, 0) << "further apart than a double holds";
    EXPECT_EQ(NiceTicks(0, 1, 2000000000).count, 501) << "at most 1000: 0.002 apart (0.001 would make 1001)";
}

// The step one finer on the 1-2-5 series.
double finer(double step)
{
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = std::round(step / decade);
    return mantissa == 5 ? 2 * decade : mantissa == 2 ? decade : decade / 2;
}

int ticksWithin(double low, double high, double step)
{
    int n = 0;
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k)
        ++n;
    return n;
}

TEST(Numbers, TicksOfRandomRangesAreNiceAndAsFineAsFits)
{
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> exponent(-12, 12), fraction(-1, 1);
    std::uniform_int_distribution<int> target(2, 12);
    for (int run = 0; run < 2000; ++run) {
        const double scale = std::pow(10.0, exponent(random));
        const double low = fraction(random) * scale, high = low + std::abs(fraction(random)) * scale + scale * 1e-6;
        const int most = target(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ": [" + std::to_string(low) +
                     ", " + std::to_string(high) + "], " + std::to_string(most) + " ticks");
        const Ticks t = NiceTicks(low, high, most);
        const double decade = std::pow(10.0, std::floor(std::log10(t.step) + 1e-9));
        const double mantissa = t.step / decade;
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
            << t.step;
        EXPECT_GE(t.count, 1);
        EXPECT_LE(t.count, most);
        EXPECT_EQ(t.count, ticksWithin(low, high, t.step));
        EXPECT_NEAR(t.first / t.step, std::round(t.first / t.step), 1e-6) << "on a multiple of the step";
        EXPECT_GE(t.first, low - t.step * 1e-9);
        EXPECT_LT(t.first - t.step, low);
        EXPECT_GT(ticksWithin(low, high, finer(t.step)), most) << "a finer step would have fitted";
    }
}

TEST(Numbers, TimeAndFrequencyAxesReadInTheirShortestUnit)
{
    const struct {
        const char* name;
        bool time;
        double low, high, rate; // samples and Hz, or bins and Hz a bin
        const char* unit;
        double perUnit;
        std::vector<std::string> labels;
    } rows[] = {
        {"samples without a rate", true, 0, 512, 0, "samples", 1, {"0", "100", "200", "300", "400", "500"}},
        {"1 kHz: milliseconds", true, 0, 512, 1000, "ms", 1, {"0", "100", "200", "300", "400", "500"}},
        {"48 kHz", true, 0, 512, 48000, "ms", 48, {"0", "2", "4", "6", "8", "10"}},
        {"1 MHz: microseconds", true, 0, 512, 1e6, "\u00b5s", 1, {"0", "100", "200", "300", "400", "500"}},
        {"1 GHz: nanoseconds", true, 0, 512, 1e9, "ns", 1, {"0", "100", "200", "300", "400", "500"}},
        {"100 Hz: seconds", true, 0, 512, 100, "s", 100, {"0", "1", "2", "3", "4", "5"}},
        {"zoomed into a sample", true, 250, 251, 1000, "ms", 1, {"250.0", "250.2", "250.4", "250.6", "250.8", "251.0"}},
        {"bins without a rate", false, 0, 256, 0, "bin", 1, {"0", "50", "100", "150", "200", "250"}},
        {"bins at 1 kHz", false, 0, 256, 1000.0 / 513, "Hz", 513.0 / 1000, {"0", "100", "200", "300", "400"}},
        {"bins at 48 kHz", false, 0, 256, 48000.0 / 513, "kHz", 513.0 / 48, {"0", "5", "10", "15", "20"}},
        {"bins at 10 MHz", false, 0, 256, 1e7 / 513, "MHz", 513.0 / 10, {"0", "1", "2", "3", "4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Axis a =
            row.time ? TimeAxis(row.low, row.high, row.rate, 6) : FrequencyAxis(row.low, row.high, row.rate, 6);
        EXPECT_EQ(std::string(a.unit.name), row.unit);
        EXPECT_NEAR(a.perUnit, row.perUnit, row.perUnit * 1e-12);
        std::vector<std::string> labels;
        for (int i = 0; i < a.ticks.count; ++i)
            labels.push_back(TickLabel(a.ticks, i));
        EXPECT_EQ(labels, row.labels);
        // Each label sits where its value is on the axis.
        const double lastAt = a.ticks.at(a.ticks.count - 1) * a.perUnit;
        EXPECT_GE(lastAt, row.low - 1e-9);
        EXPECT_LE(lastAt, row.high + 1e-9);
    }
    EXPECT_EQ(TickLabel(TimeAxis(250, 251, 1000, 6).ticks, 1, ","), "250,2") << "the locale's decimal mark";
}

// The value axis of the trace: drawn in counts, its ticks on 1-2-5 steps of
// the calibration's unit, each at the count whose value it says.
TEST(Numbers, LevelAxesTickInTheUnitAtTheirCounts)
{
    // Each row names its Calibration: without it GCC 12 at -O3 warns falsely that its unit may be uninitialised.
    const struct {
        const char* name;
        Calibration calibration;
        double low, high; // counts
        std::vector<std::string> labels;
        std::vector<double> at; // the counts where they lie
    } rows[] = {
        {"counts", Calibration{}, 0, 255, {"0", "50", "100", "150", "200", "250"}, {0, 50, 100, 150, 200, 250}},
        {"volts from -2.5 V at count 0",
         Calibration{0.02, -2.5, "V"},
         0,
         255,
         {"-2", "-1", "0", "1", "2"},
         {25, 75, 125, 175, 225}},
        {"a gain below 0: the values fall as the counts rise",
         Calibration{-0.5, 100, "deg"},
         0,
         255,
         {"0", "50", "100"},
         {200, 100, 0}},
        {"zoomed into a count",
         Calibration{0.02, -2.5, "V"},
         100,
         101,
         {"-0.500", "-0.495", "-0.490", "-0.485", "-0.480"},
         {100, 100.25, 100.5, 100.75, 101}},
        {"an offset far from the steps",
         Calibration{1e-3, 1000, "V"},
         0,
         255,
         {"1000.00", "1000.05", "1000.10", "1000.15", "1000.20", "1000.25"},
         {0, 50, 100, 150, 200, 250}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Axis a = LevelAxis(row.low, row.high, row.calibration, 6);
        std::vector<std::string> labels;
        std::vector<double> at;
        for (int i = 0; i < a.ticks.count; ++i) {
            labels.push_back(TickLabel(a.ticks, i));
            at.push_back(a.at(i));
        }
        EXPECT_EQ(labels, row.labels);
        ASSERT_EQ(at.size(), row.at.size());
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(at[i], row.at[i], 1e-9) << labels[i];
    }
}

TEST(Numbers, UnitsPickedSoNumbersReadOneToNineHundredNinetyNine)
{
    const struct {
        double seconds;
        const char* unit;
    } times[] = {{0, "s"},      {5e-10, "ns"}, {999e-9, "ns"}, {1e-6, "\u00b5s"}, {0.000999, "\u00b5s"},
                 {0.001, "ms"}, {0.5, "ms"},   {1, "s"},       {86400, "s"},      {-0.02, "ms"}};
    for (const auto& t : times)
        EXPECT_EQ(std::string(TimeUnit(t.seconds).name), t.unit) << t.seconds;
    const struct {
        double hz;
        const char* unit;
    } frequencies[] = {{0, "Hz"}, {0.5, "Hz"}, {999, "Hz"}, {1000, "kHz"}, {999999, "kHz"}, {2.5e6, "MHz"}};
    for (const auto& f : frequencies)
        EXPECT_EQ(std::string(FrequencyUnit(f.hz).name), f.unit) << f.hz;
}

TEST(Numbers, ReadoutsKeepTheDigitsTheirResolutionGives)
{
    const struct {
        const char* name;
        double value, resolution;
        const char* point;
        const char* reads;
    } rows[] = {
        {"whole counts", 50, 1, ".", "50"},
        {"the mean of 513 samples", 127.4932, 1.0 / 513, ".", "127.5"},
        {"a small mean", 0.51234, 1.0 / 513, ".", "0.512"},
        {"a period known to an eighth of a sample", 64.0213, 0.125, ".", "64.0"},
        {"more whole digits than four, none cut", 51234.2, 0.1, ".", "51234"},
        {"a large negative", -51234.7, 1, ".", "-51235"},
        {"rounding up adds a digit before the point", 99.996, 0.001, ".", "100.0"},
        {"no resolution: four digits", 3.14159, 0, ".", "3.142"},
        {"a tiny value", 0.000123456, 1e-7, ".", "0.0001235"},
        {"zero to its resolution", 0, 0.002, ".", "0.000"},
        {"no minus on a zero", -0.0001, 0.001, ".", "0.000"},
        {"a decimal comma", 127.4932, 1.0 / 513, ",", "127,5"},
        {"a decimal mark of two bytes", 2.5, 0.1, "\u066b", "2\u066b5"},
        {"not a number", std::nan(""), 1, ".", "-"},
        {"infinite", -INFINITY, 1, ".", "-"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Rounded(row.value, row.resolution, row.point), row.reads) << row.name;
    EXPECT_EQ(Fixed(-0.0004, 3), "0.000");
    EXPECT_EQ(Fixed(1e20, 1), "100000000000000000000.0") << "never in exponent form";
}

TEST(Texts, FillPutsEachValueInItsPlaceOnce)
{
    EXPECT_EQ(Fill("%2 of %1", {"513", "37"}), "37 of 513");
    EXPECT_EQ(Fill("%1 and %2", {"%2", "x"}), "%2 and x") << "a value is not filled again";
    EXPECT_EQ(Fill("%1 (%3)", {"a"}), "a (%3)") << "a place without a value stays";
    EXPECT_EQ(Fill("100%, %", {}), "100%, %");
}

TEST(Texts, EveryUnitGoesThroughTheTranslator)
{
    std::vector<std::pair<std::string, std::string>> asked;
    const Translator translator([&asked](const char* context, const char* text) {
        asked.emplace_back(context, text);
        return std::string("<") + text + ">";
    });
    std::vector<Unit> units(std::begin(kTimeUnits), std::end(kTimeUnits));
    units.insert(units.end(), std::begin(kFrequencyUnits), std::end(kFrequencyUnits));
    units.push_back(kSampleUnit);
    units.push_back(kBinUnit);
    for (const Unit& u : units) {
        EXPECT_EQ(UnitText(u.name, translator), std::string("<") + u.name + ">");
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().first, "analysis::Readings");
    }
    EXPECT_EQ(UnitText("mV", translator), "mV") << "a calibration's unit stays as its setup wrote it";
    EXPECT_EQ(UnitText("\u00b5s"), "\u00b5s") << "English without a translator";
}

} // namespace
