// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/trigger.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

namespace {

using namespace analysis;

TEST(Trigger, CrossingsOfTheLevelInEitherDirection)
{
    const auto sine = sineFrame(128, 100, 100, 0); // rises through 128 at 0, 100, 200, ...; falls at 50, 150, ...
    // At 0 the signal was never below the band: the first rising crossing counts at 100.
    EXPECT_EQ(FindCrossing(sine, Edge::Rising, 128, 3), 100);
    EXPECT_EQ(FindCrossing(sine, Edge::Falling, 128, 3), 50);
    EXPECT_FALSE(FindCrossing(std::vector<std::int16_t>(513, 128), Edge::Rising, 128, 3).has_value());
    auto gap = sine;
    for (int i = 60; i < 160; ++i)
        gap[static_cast<std::size_t>(i)] = -1;
    EXPECT_EQ(FindCrossing(gap, Edge::Rising, 128, 3), 200) << "not across missing samples";
}

TEST(Trigger, AlignPutsTheCrossingAtThePosition)
{
    const auto sine = sineFrame(128, 100, 100);
    const auto shown = Align(sine, 100, 128);
    EXPECT_EQ(shown[128], sine[100]);
    EXPECT_EQ(shown[0], -1) << "shown sample i is sample i - 28: before the frame began, missing";
    EXPECT_EQ(shown[27], -1);
    EXPECT_EQ(shown[28], sine[0]);
}

TEST(Trigger, ModesAutoNormalSingle)
{
    const auto flat = std::vector<std::int16_t>(513, 128);
    const auto sine = sineFrame(128, 100, 100);
    Trigger t;
    TriggerSettings s;
    s.level = 128;
    s.position = 200;

    s.mode = TriggerMode::Auto;
    t.setSettings(s);
    auto d = t.accept(flat);
    EXPECT_TRUE(d.show);
    EXPECT_FALSE(d.triggered) << "shown, marked not triggered";
    d = t.accept(sine);
    EXPECT_TRUE(d.show && d.triggered);
    EXPECT_EQ(d.shown[200], sine[100]);

    s.mode = TriggerMode::Normal;
    t.setSettings(s);
    EXPECT_FALSE(t.accept(flat).show) << "the shown frame stays";
    EXPECT_TRUE(t.accept(sine).show);

    s.mode = TriggerMode::Single;
    t.setSettings(s);
    EXPECT_FALSE(t.accept(sine).show) << "not armed";
    t.arm();
    EXPECT_FALSE(t.accept(flat).show);
    d = t.accept(sine);
    EXPECT_TRUE(d.show && d.singleDone);
    EXPECT_FALSE(t.accept(sine).show) << "one shot";
}

} // namespace
