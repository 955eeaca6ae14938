// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The line under the trace that says where the cursors are, as a person reads it.

#include "analysis/readout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace analysis;

// Between a number and its unit, a space that does not break.
#define NB "\u00a0"

TEST(CursorText, EachNumberToTheDigitsASampleAndACountGive)
{
    const struct {
        const char* name;
        Cursors cursors;
        double rate;
        Calibration calibration;
        const char* point;
        const char* reads;
    } rows[] = {
        {"samples and counts",
         {128, 384, 64, 192},
         0,
         {},
         ".",
         "x1 128" NB "samples, x2 384" NB "samples, \u0394x 256" NB "samples\n"
         "y1 64" NB "counts, y2 192" NB "counts, \u0394y 128" NB "counts"},
        {"dragged between samples and counts: to the nearest",
         {128.4, 383.6, 63.7, 191.3},
         0,
         {},
         ".",
         "x1 128" NB "samples, x2 384" NB "samples, \u0394x 255" NB "samples\n"
         "y1 64" NB "counts, y2 191" NB "counts, \u0394y 128" NB "counts"},
        {"1 kHz: to the millisecond, and 1/\u0394t to what a sample more would change",
         {100, 150, 64, 192},
         1000,
         {},
         ".",
         "t1 100" NB "ms, t2 150" NB "ms, \u0394t 50" NB "ms, 1/\u0394t 20.0" NB "Hz\n"
         "y1 64" NB "counts, y2 192" NB "counts, \u0394y 128" NB "counts"},
        {"48 kHz: microseconds to a sample's 21, kilohertz",
         {10, 20, 0, 255},
         48000,
         {},
         ".",
         "t1 208" NB "\u00b5s, t2 417" NB "\u00b5s, \u0394t 208" NB "\u00b5s, 1/\u0394t 4.8" NB "kHz\n"
         "y1 0" NB "counts, y2 255" NB "counts, \u0394y 255" NB "counts"},
        {"one unit for the three times: the largest's",
         {0, 1500, 0, 0},
         1000,
         {},
         ".",
         "t1 0.000" NB "s, t2 1.500" NB "s, \u0394t 1.500" NB "s, 1/\u0394t 0.6667" NB "Hz\n"
         "y1 0" NB "counts, y2 0" NB "counts, \u0394y 0" NB "counts"},
        {"the cursors together: no 1/\u0394t",
         {200, 200, 10, 10},
         1000,
         {},
         ".",
         "t1 200" NB "ms, t2 200" NB "ms, \u0394t 0" NB "ms\n"
         "y1 10" NB "counts, y2 10" NB "counts, \u0394y 0" NB "counts"},
        {"volts to a count's 0.02 V, with a decimal comma",
         {128, 384, 64, 192},
         0,
         {0.02, -2.5, "V"},
         ",",
         "x1 128" NB "samples, x2 384" NB "samples, \u0394x 256" NB "samples\n"
         "y1 -1,22" NB "V, y2 1,34" NB "V, \u0394y 2,56" NB "V"},
        {"a gain below 0: the difference turns round",
         {128, 384, 64, 192},
         0,
         {-0.5, 100, "deg"},
         ".",
         "x1 128" NB "samples, x2 384" NB "samples, \u0394x 256" NB "samples\n"
         "y1 68.0" NB "deg, y2 4.0" NB "deg, \u0394y -64.0" NB "deg"},
        {"a large offset leaves the difference its digits",
         {0, 0, 100, 101},
         0,
         {1e-3, 1e6, "mV"},
         ".",
         "x1 0" NB "samples, x2 0" NB "samples, \u0394x 0" NB "samples\n"
         "y1 1000000" NB "mV, y2 1000000" NB "mV, \u0394y 0.001" NB "mV"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CursorText(row.cursors, row.rate, row.calibration, row.point), row.reads) << row.name;
}

// The words and the units in the person's language; the calibration's unit as it was given.
TEST(CursorText, WordsAndUnitsGoThroughTheTranslator)
{
    const std::map<std::string, std::string> russian = {
        {"t1 %1, t2 %2, \u0394t %3, 1/\u0394t %4", "t1 %1; t2 %2; \u0394t %3; 1/\u0394t %4"},
        {"y1 %1, y2 %2, \u0394y %3", "y1 %1; y2 %2; \u0394y %3"},
        {"ms", "\u043c\u0441"},
        {"Hz", "\u0413\u0446"},
    };
    const Translator translator([&](const char* context, const char* text) {
        EXPECT_STREQ(context, "analysis::Readings");
        const auto found = russian.find(text);
        return found != russian.end() ? found->second : std::string("?") + text;
    });
    EXPECT_EQ(CursorText({100, 150, 64, 192}, 1000, {0.5, 0, "V"}, ",", translator),
              "t1 100" NB "\u043c\u0441; t2 150" NB "\u043c\u0441; \u0394t 50" NB "\u043c\u0441; 1/\u0394t 20,0" NB
              "\u0413\u0446\ny1 32,0" NB "V; y2 96,0" NB "V; \u0394y 64,0" NB "V");
}

} // namespace
