// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/grid.h"
#include "plot/traces.h"
#include "plot/widget.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreenPixel = 0xFF00FF00;
constexpr QRgb kWhite = 0xFFFFFFFF;

int column(double units, double dpr = 1)
{
    return int(std::floor(units * plot::PlotWidget::kUnitX * dpr + 0.5));
}

QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

// The surface as a person sees it at 96 dpi: 545 x 289 pixels with a 2 px sunken border.
TEST(PlotWidget, GridLandsOnTheExpectedPixels)
{
    plot::PlotWidget w;
    w.resize(545, 289);
    plot::DrawGrid(w);
    const QImage& img = w.image();
    ASSERT_EQ(img.size(), QSize(541, 285));

    // Major verticals at x = 125 .. 500 are in the foreground colour, the minor ones green.
    for (int x : {125, 250, 375, 500})
        EXPECT_EQ(at(img, column(x), 50), kBlack) << "x=" << x << " col " << column(x);
    for (int x : {0, 25, 100, 475})
        EXPECT_EQ(at(img, column(x), 50), kGreenPixel) << "x=" << x;
    // Horizontals: major at 10, 135, 260; they paint over verticals where they cross.
    for (int y : {10, 135, 260})
        EXPECT_EQ(at(img, 12, y), kBlack) << "y=" << y;
    EXPECT_EQ(at(img, 12, 35), kGreenPixel);
    EXPECT_EQ(at(img, column(125), 35), kGreenPixel) << "a green horizontal crossing a major vertical";
    EXPECT_EQ(at(img, column(25), 135), kBlack) << "a major horizontal crossing a green vertical";
    // Right of x = 520 and below y = 260 stays white.
    EXPECT_EQ(at(img, column(520) + 2, 135), kWhite);
    EXPECT_EQ(at(img, 100, 270), kWhite);
    // Nothing in between is drawn: only the 21 verticals show across a row.
    std::set<int> drawn;
    for (int x = 0; x < img.width(); ++x)
        if (at(img, x, 50) != kWhite)
            drawn.insert(x);
    EXPECT_EQ(drawn.size(), 21u);
}

TEST(PlotWidget, ClearLeavesOnlyWhiteAndDrawingSurvivesRepaint)
{
    plot::PlotWidget w;
    w.resize(545, 289);
    w.line(0, 100, 520, 100, std::nullopt);
    w.show();
    w.hide(); // covered and shown again: the image is what gets painted
    w.show();
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(at(shot, 2 + 10, 2 + 100), kBlack);
    EXPECT_EQ(at(shot, 0, 0) == kWhite, false) << "the sunken border is drawn";

    w.clear();
    const QImage& img = w.image();
    for (int x = 0; x < img.width(); x += 7)
        EXPECT_EQ(at(img, x, 100), kWhite);
}

TEST(PlotWidget, LinesOutsideTheInnerAreaAreCutOff)
{
    plot::PlotWidget w;
    w.resize(545, 289);
    w.line(10, -40000, 10, 40000, std::nullopt); // a sample far out of range
    EXPECT_EQ(at(w.image(), column(10), 0), kBlack);
    EXPECT_EQ(at(w.image(), column(10), 284), kBlack);
}

// Redraws start from the grid kept from the redraws before them: whatever came
// before (traces that differ, repeat or share their first segments, a picture
// asked for halfway through a redraw, a drawing without the grid, a new size),
// each looks as it does on a surface that never drew anything else.
TEST(PlotWidget, RedrawsLookAsOnAFreshSurface)
{
    const unsigned seed = 20260214;
    std::mt19937 random(seed);
    plot::PlotWidget w;
    w.resize(545, 289);
    std::array<double, 514> samples{};
    auto value = [&random] { return static_cast<double>(random() % 300); };
    for (int round = 0; round < 60; ++round) {
        const char* kinds[] = {"new trace",       "same trace", "same first segments",
                               "picture halfway", "no grid",    "new size"};
        const int kind = static_cast<int>(random() % std::size(kinds));
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round << ": " << kinds[kind]);
        const int keep = kind == 1 ? 514 : kind == 2 ? static_cast<int>(random() % 500) : 0;
        for (int i = keep; i < 513; ++i)
            samples[static_cast<std::size_t>(i)] = value();
        if (kind == 5)
            w.resize(545 - static_cast<int>(random() % 40), 289 - static_cast<int>(random() % 40));

        plot::PlotWidget fresh;
        fresh.resize(w.size());
        const int askAt = static_cast<int>(random() % 512);
        int segment = 0;
        if (kind == 4) {
            w.clear();
            plot::DrawValueListTrace(w, samples);
            fresh.clear();
            plot::DrawValueListTrace(fresh, samples);
        } else {
            plot::RedrawAcquisition(w, samples, [&] {
                if (kind == 3 && segment++ == askAt)
                    w.image();
            });
            plot::RedrawAcquisition(fresh, samples, [] {});
        }
        ASSERT_EQ(w.image(), fresh.image());
    }
}

// Run with QT_SCALE_FACTOR=2 (a ctest of its own): lines land on device pixels,
// twice as many of them, and nothing is smoothed into grey.
TEST(PlotWidgetDense, DrawsInDevicePixels)
{
    plot::PlotWidget w;
    w.resize(545, 289);
    const double dpr = w.devicePixelRatioF();
    if (dpr < 2)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    plot::DrawGrid(w);
    const QImage& img = w.image();
    EXPECT_EQ(img.size(), QSize(541 * 2, 285 * 2));
    int black = 0;
    for (int x = 0; x < img.width(); ++x) {
        const QRgb p = at(img, x, 100);
        EXPECT_TRUE(p == kBlack || p == kWhite || p == kGreenPixel) << x;
        black += p == kBlack;
    }
    EXPECT_EQ(black, 4 * 2) << "four major verticals, two device pixels each";
    EXPECT_EQ(at(img, column(250, dpr), 100), kBlack);
}

} // namespace
