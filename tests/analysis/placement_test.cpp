// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the analysis window opens: beside the scope and never over it when the
// screens have room, and always where its title bar can be taken.

#include "analysis/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace analysis {

void PrintTo(const Rect& r, std::ostream* out)
{
    *out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

} // namespace analysis

namespace {

using namespace analysis;

// A 1920x1080 screen less a 40 pixel panel, and a second one to its right.
const Rect kLeft{0, 0, 1920, 1040}, kRight{1920, 0, 1280, 1024};

TEST(Placement, FirstBesideTheScopeNeverOverIt)
{
    const struct {
        const char* name;
        std::vector<Rect> screens;
        Rect scope;
        int width, height;
        Rect place;
    } rows[] = {
        {"room on the right", {kLeft}, {100, 100, 720, 480}, 900, 640, {820, 100, 900, 640}},
        {"on the right, raised to fit", {kLeft}, {100, 500, 720, 480}, 900, 640, {820, 400, 900, 640}},
        {"no room on the right: below", {kLeft}, {1000, 50, 720, 300}, 900, 640, {1000, 350, 900, 640}},
        {"below, moved left to fit", {kLeft}, {1500, 50, 400, 300}, 900, 640, {1020, 350, 900, 640}},
        {"neither: to the left", {kLeft}, {1000, 300, 720, 600}, 900, 640, {100, 300, 900, 640}},
        {"only above", {kLeft}, {500, 700, 900, 300}, 900, 640, {500, 60, 900, 640}},
        {"on the next screen when its own has no room",
         {kLeft, kRight},
         {1000, 100, 900, 600},
         900,
         640,
         {1920, 100, 900, 640}},
        {"below on its own screen before the next screen",
         {kLeft, kRight},
         {1000, 100, 900, 300},
         900,
         640,
         {1000, 400, 900, 640}},
        {"its screen is the one it covers most",
         {kLeft, kRight},
         {1800, 50, 600, 300},
         900,
         640,
         {1920, 350, 900, 640}}, // no room right of it there; below it, within that screen
        {"a free place on the other screen before one over it",
         {kLeft, kRight},
         {1800, 100, 600, 400},
         900,
         640,
         {900, 100, 900, 640}}, // nothing free right of or below it: left of it, on the left screen
        {"no free place: the one covering least of it",
         {kLeft},
         {300, 200, 1300, 700},
         900,
         640,
         {1020, 200, 900, 640}}, // covers 580x640 of it; below 900x500, left 600x640, above 900x440
        {"a maximised scope: the first place, on its screen", {kLeft}, kLeft, 900, 640, {1020, 0, 900, 640}},
        {"larger than the screen: made as large", {{0, 0, 1024, 600}}, {0, 0, 500, 300}, 900, 640, {124, 0, 900, 600}},
        {"no screens known: to the right", {}, {10, 20, 300, 200}, 900, 640, {310, 20, 900, 640}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FirstPlace(row.scope, row.width, row.height, row.screens), row.place);
    }
}

// Whatever the scope's place and the screens: on a screen, and over the scope
// only when no free place of the kinds tried was there.
TEST(Placement, FirstPlaceIsOnAScreenForAnyScope)
{
    const unsigned seed = 42;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-400, 3000), y(-300, 1200), size(100, 1500);
    const std::vector<Rect> screens{kLeft, kRight};
    for (int run = 0; run < 3000; ++run) {
        const Rect scope{x(random), y(random), size(random), size(random)};
        const int width = size(random), height = size(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        const Rect place = FirstPlace(scope, width, height, screens);
        const bool onAScreen = std::any_of(screens.begin(), screens.end(), [&](const Rect& s) {
            return OverlapArea(place, s) == 1LL * place.width * place.height;
        });
        EXPECT_TRUE(onAScreen);
        EXPECT_LE(place.width, width);
        EXPECT_LE(place.height, height);
        if (OverlapArea(place, scope) > 0) {
            // Right of, below, left of or above it, whole on a screen, was nowhere free.
            for (const Rect& s : screens)
                for (const Rect free :
                     {Rect{scope.right(), scope.y, width, height}, Rect{scope.x, scope.bottom(), width, height},
                      Rect{scope.x - width, scope.y, width, height}, Rect{scope.x, scope.y - height, width, height}})
                    EXPECT_FALSE(OverlapArea(free, s) == 1LL * width * height) << "a free place was there";
        }
    }
}

TEST(Placement, ARememberedPlaceKeepsItsTitleBarWithinReach)
{
    const struct {
        const char* name;
        std::vector<Rect> screens;
        Rect remembered, place;
    } rows[] = {
        {"on a screen: kept", {kLeft}, {100, 100, 900, 640}, {100, 100, 900, 640}},
        {"partly past the edge, its title bar within reach: kept",
         {kLeft},
         {1800, 100, 900, 640},
         {1800, 100, 900, 640}},
        {"on the second screen: kept", {kLeft, kRight}, {2100, 50, 900, 640}, {2100, 50, 900, 640}},
        {"its title bar over the top", {kLeft}, {100, -10, 900, 640}, {100, 0, 900, 640}},
        {"too little of it on the screen", {kLeft}, {1850, 100, 900, 640}, {1820, 100, 900, 640}},
        {"off the left edge", {kLeft}, {-850, 100, 900, 640}, {-800, 100, 900, 640}},
        {"below the bottom", {kLeft}, {100, 1200, 900, 640}, {100, 1016, 900, 640}},
        {"its screen gone", {kLeft}, {2100, 50, 900, 640}, {1820, 50, 900, 640}},
        {"its larger screen gone: made as large as this one", {kLeft}, {3300, 0, 2500, 1400}, {1820, 0, 1920, 1040}},
        {"a narrow window: all of its width", {kLeft}, {1900, 100, 60, 200}, {1860, 100, 60, 200}},
        {"no screens known: kept", {}, {-5000, -5000, 900, 640}, {-5000, -5000, 900, 640}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeptPlace(row.remembered, row.screens), row.place);
    }
}

// Wherever it was left and whatever the screens now: its title bar within
// reach afterwards, and a place already within reach not moved.
TEST(Placement, EveryRememberedPlaceEndsWithinReach)
{
    const unsigned seed = 7;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-4000, 6000), y(-3000, 3000), size(50, 3000);
    const std::vector<Rect> screens{kLeft, kRight};
    const auto reachable = [&screens](const Rect& r) {
        return std::any_of(screens.begin(), screens.end(), [&r](const Rect& s) {
            const int across = std::min(r.right(), s.right()) - std::max(r.x, s.x);
            return r.y >= s.y && r.y + kTitleBarHeight <= s.bottom() && across >= std::min(kTitleBarGrip, r.width);
        });
    };
    for (int run = 0; run < 3000; ++run) {
        const Rect remembered{x(random), y(random), size(random), size(random)};
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        const Rect place = KeptPlace(remembered, screens);
        EXPECT_TRUE(reachable(place));
        if (reachable(remembered)) {
            EXPECT_EQ(place, remembered);
        }
    }
}

} // namespace
