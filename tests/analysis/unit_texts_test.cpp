// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What reads in the calibration's unit while counts stay underneath: the
// trigger's level shown and typed, the reference's differences, the
// waterfall's legend and where a spectrum's peak lies.

#include "analysis/readout.h"
#include "analysis/setup.h"
#include "analysis/unit_texts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace analysis;

const Calibration kVolts{0.02, -2.5, "V"};

// The few words these texts use, as the Russian window says them.
const Translator kRussian([](const char*, const char* text) {
    static const std::map<std::string, std::string> words = {
        {"counts", "\u0435\u0434."},
        {"dB", "\u0434\u0411"},
        {"Hz", "\u0413\u0446"},
        {"bin", "\u0431\u0438\u043d"},
        {"Reference: max |\u0394| %1 %3, RMS \u0394 %2 %3", "\u042d\u0442\u0430\u043b\u043e\u043d: %1 %3, %2 %3"},
    };
    const auto word = words.find(text);
    return word != words.end() ? word->second : std::string(text);
});

TEST(UnitTexts, TheLevelIsShownInTheUnitAndReadsBackToItsCount)
{
    const struct {
        const char* name;
        Calibration calibration;
        const char* point;
        int counts;
        const char* shown;
    } rows[] = {
        {"counts", {}, ".", 150, "150"},
        {"volts", kVolts, ".", 150, "0.50"},
        {"volts with the locale's comma", kVolts, ",", 150, "0,50"},
        {"below 0", kVolts, ".", 0, "-2.50"},
        {"a gain below 0", {-0.5, 100, "deg"}, ".", 150, "25.0"},
        {"an offset far out", {1e-3, 1e6, "mV"}, ".", 255, "1000000.255"},
        {"an offset of half a step: a decimal more", {0.1, 0.05, "V"}, ".", 1, "0.15"},
        {"a large gain", {1000, 0, "mV"}, ".", 3, "3000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LevelNumber(row.counts, row.calibration, row.point), row.shown);
        // Every count the box can hold comes back from what it shows: an edit
        // the person only looked at must not move the level.
        for (int counts = 0; counts <= kMostLevel; ++counts)
            ASSERT_EQ(LevelCounts(LevelNumber(counts, row.calibration, row.point), row.calibration, row.point), counts)
                << LevelNumber(counts, row.calibration, row.point);
    }
}

TEST(UnitTexts, ALevelTypedInTheUnitIsTheNearestCountWithinTheBoards)
{
    const struct {
        const char* name;
        const char* typed;
        Calibration calibration;
        const char* point;
        std::optional<int> counts;
    } rows[] = {
        {"counts", "150", {}, ".", 150},
        {"volts", "0.5", kVolts, ".", 150},
        {"between two counts: the nearer", "0.509", kVolts, ".", 150},
        {"the locale's comma, spaces round", " 0,5 ", kVolts, ",", 150},
        {"a dot where the locale has a comma", "0.5", kVolts, ",", 150},
        {"the lowest count's half below", "-2.51", kVolts, ".", 0},
        {"past the highest count", "2.62", kVolts, ".", std::nullopt},
        {"below the lowest", "-3", kVolts, ".", std::nullopt},
        {"a gain below 0: the higher value is the lower count", "95", {-0.5, 100, "deg"}, ".", 10},
        {"no number", "half", kVolts, ".", std::nullopt},
        {"nothing yet", "", kVolts, ".", std::nullopt},
        {"a sign alone", "-", kVolts, ".", std::nullopt},
        {"a unit typed after it", "0.5 V", kVolts, ".", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LevelCounts(row.typed, row.calibration, row.point), row.counts);
    }
}

TEST(UnitTexts, TheReferenceDifferenceIsInTheUnit)
{
    const ReferenceDifference eight{100, 8, 3.456, 12};
    // Each row names its Calibration: without it GCC 12 at -O3 warns falsely that its unit may be uninitialised.
    const struct {
        const char* name;
        ReferenceDifference difference;
        Calibration calibration;
        const char* point;
        const Translator* translator;
        std::string says;
    } rows[] = {
        {"nothing compared", {}, kVolts, ".", nullptr, "Reference: nothing to compare"},
        {"counts", eight, Calibration{}, ".", nullptr, "Reference: max |\u0394| 8.0 counts, RMS \u0394 3.46 counts"},
        {"volts, to a tenth and a hundredth of a count", eight, kVolts, ".", nullptr,
         "Reference: max |\u0394| 0.160 V, RMS \u0394 0.0691 V"},
        {"a gain below 0: sizes, never below 0", eight, Calibration{-0.5, 100, "deg"}, ".", nullptr,
         "Reference: max |\u0394| 4.00 deg, RMS \u0394 1.728 deg"},
        {"the offset plays no part", eight, Calibration{0.02, 1e6, "V"}, ".", nullptr,
         "Reference: max |\u0394| 0.160 V, RMS \u0394 0.0691 V"},
        {"in Russian", eight, Calibration{}, ",", &kRussian,
         "\u042d\u0442\u0430\u043b\u043e\u043d: 8,0 \u0435\u0434., 3,46 \u0435\u0434."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            DifferenceText(row.difference, row.calibration, row.point, row.translator ? *row.translator : Translator{}),
            row.says);
    }
}

TEST(UnitTexts, TheWaterfallLegendIsInTheSpectrumsUnit)
{
    using Legend = std::array<std::string, 3>;
    const struct {
        const char* name;
        WaterfallRange range;
        bool decibels;
        Calibration calibration;
        const char* point;
        const Translator* translator;
        Legend says;
    } rows[] = {
        {"dB, whatever the unit", {-100, 10}, true, kVolts, ".", nullptr, {"10 dB", "-45 dB", "-100 dB"}},
        {"counts", {0, 130}, false, {}, ".", nullptr, {"130 counts", "65 counts", "0 counts"}},
        {"volts, to a count's digits", {0, 130}, false, kVolts, ".", nullptr, {"2.60 V", "1.30 V", "0.00 V"}},
        {"a gain below 0: amplitudes stay above 0",
         {0, 130},
         false,
         {-0.5, 100, "deg"},
         ".",
         nullptr,
         {"65.0 deg", "32.5 deg", "0.0 deg"}},
        {"dB in Russian",
         {-100, 10},
         true,
         {},
         ",",
         &kRussian,
         {"10 \u0434\u0411", "-45 \u0434\u0411", "-100 \u0434\u0411"}},
        {"volts in Russian", {0, 130}, false, kVolts, ",", &kRussian, {"2,60 V", "1,30 V", "0,00 V"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WaterfallLegend(row.range, row.decibels, row.calibration, row.point,
                                  row.translator ? *row.translator : Translator{}),
                  row.says);
    }
}

TEST(UnitTexts, APeakSaysWhereItLiesInThePersonsWords)
{
    const struct {
        const char* name;
        int bin;
        double rate;
        const char* point;
        const Translator* translator;
        const char* says;
    } rows[] = {
        {"without a rate", 12, 0, ".", nullptr, "bin 12"},
        {"with a rate", 12, 16000, ".", nullptr, "375.0 Hz"},
        {"in Russian, without a rate", 12, 0, ",", &kRussian, "\u0431\u0438\u043d 12"},
        {"in Russian, with a rate", 12, 16000, ",", &kRussian, "375,0 \u0413\u0446"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BinText(row.bin, 512, row.rate, row.point, row.translator ? *row.translator : Translator{}),
                  row.says);
    }
}

} // namespace
