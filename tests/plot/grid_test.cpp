// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/grid.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace {

constexpr auto green = plot::kGreen;
constexpr std::optional<plot::Rgb> fore = std::nullopt;

TEST(Grid, DrawsTheThirtyEightLinesInOrder)
{
    RecordingSurface s;
    s.line(1, 2, 3, 4, fore); // a trace already on the surface
    plot::DrawGrid(s);

    std::vector<Line> expected;
    for (int x = 0; x <= 500; x += 25)
        expected.push_back({float(x), 260, float(x), 0, green});
    for (int x : {125, 250, 375, 500})
        expected.push_back({float(x), 260, float(x), 0, fore});
    for (int y = 35; y <= 260; y += 25)
        expected.push_back({520, float(y), 0, float(y), green});
    for (int y : {10, 135, 260})
        expected.push_back({520, float(y), 0, float(y), fore});

    EXPECT_EQ(s.clears, 1);
    ASSERT_EQ(s.lines.size(), 38u);
    EXPECT_EQ(s.lines, expected);
}

TEST(Grid, TwiceIsTheSameAsOnce)
{
    RecordingSurface once, twice;
    plot::DrawGrid(once);
    plot::DrawGrid(twice);
    plot::DrawGrid(twice);
    EXPECT_EQ(once.lines, twice.lines);
}

TEST(Grid, StaysInsideTheInnerArea)
{
    RecordingSurface s;
    plot::DrawGrid(s);
    for (const Line& l : s.lines) {
        EXPECT_LE(std::max(l.x1, l.x2), 520.f);
        EXPECT_LE(std::max(l.y1, l.y2), 260.f);
        EXPECT_GE(std::min({l.x1, l.x2, l.y1, l.y2}), 0.f);
    }
}

} // namespace
