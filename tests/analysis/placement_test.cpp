// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the analysis window opens: beside the scope and never over it when the
// screens have room, and always whole on a screen.

#include "analysis/placement.h"
#include "tests/analysis/rect_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace analysis;

// A 1920x1080 screen less a 40 pixel panel, and a second one to its right.
const Rect kLeft{0, 0, 1920, 1040}, kRight{1920, 0, 1280, 1024};

bool WholeOnAScreen(const Rect& r, const std::vector<Rect>& screens)
{
    return std::any_of(screens.begin(), screens.end(),
                       [&r](const Rect& s) { return OverlapArea(r, s) == 1LL * r.width * r.height; });
}

// What the analysis window asks for and the least it can be, with a frame.
constexpr Size kWanted{900, 640}, kLeast{640, 480};

TEST(Placement, FirstBesideTheScopeNeverOverIt)
{
    const struct {
        const char* name;
        std::vector<Rect> screens;
        Rect scope;
        Rect place;
    } rows[] = {
        {"room on the right", {kLeft}, {100, 100, 720, 480}, {820, 100, 900, 640}},
        {"on the right, raised to fit", {kLeft}, {100, 500, 720, 480}, {820, 400, 900, 640}},
        {"no room on the right: below", {kLeft}, {1000, 50, 720, 300}, {1000, 350, 900, 640}},
        {"below, moved left to fit", {kLeft}, {1500, 50, 400, 300}, {1020, 350, 900, 640}},
        {"neither: to the left", {kLeft}, {1000, 300, 720, 600}, {100, 300, 900, 640}},
        {"only above", {kLeft}, {500, 700, 900, 300}, {500, 60, 900, 640}},
        {"left of it on its own screen before the next screen",
         {kLeft, kRight},
         {1000, 100, 900, 600},
         {100, 100, 900, 640}},
        {"on the next screen when its own has no room", {kLeft, kRight}, {300, 100, 1400, 700}, {1920, 100, 900, 640}},
        {"below on its own screen before the next screen",
         {kLeft, kRight},
         {1000, 100, 900, 300},
         {1000, 400, 900, 640}},
        // It covers more of the right screen; right of it there, 800 pixels.
        {"on the right, as wide as the room there", {kLeft, kRight}, {1800, 50, 600, 300}, {2400, 50, 800, 640}},
        {"left of it on the other screen when its own has none",
         {kLeft, kRight},
         {1800, 100, 1200, 900},
         {900, 100, 900, 640}},
        // At its least, in the top right corner it covers 320x280 of it; level
        // with its top 320x480, in the top left corner 340x280.
        {"no free place: at its least size, where it covers the least of it",
         {kLeft},
         {300, 200, 1300, 700},
         {1280, 0, 640, 480}},
        {"a maximised scope: at its least size, on its right", {kLeft}, kLeft, {1280, 0, 640, 480}},
        {"no room on a small screen: at its least size, in the corner that covers least of it",
         {{0, 0, 1024, 600}},
         {0, 0, 500, 300},
         {384, 120, 640, 480}},
        {"no screens known: to the right", {}, {10, 20, 300, 200}, {310, 20, 900, 640}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FirstPlace({row.scope, {}}, kWanted, kLeast, row.screens), row.place);
    }
}

// The laptop screens people have, with the scope where a window manager puts
// it (its frame 697x442 on a 24-pixel title bar) or where a person moved it.
TEST(Placement, TheCommonScreens)
{
    const Size wanted{908, 720}, least{668, 560}; // the window's with a frame
    const struct {
        const char* name;
        std::vector<Rect> screens;
        Rect scope;
        Rect place;
    } rows[] = {
        {"1366x768, the scope at the left: right of it, in the room there",
         {{0, 0, 1366, 768}},
         {0, 0, 697, 442},
         {697, 0, 669, 720}},
        // 611 columns each side: the least it covers is 56 columns of its right
        // edge, as high up (or as low down) as the screen lets it be.
        {"1920x1080, the scope in the middle: no room, at its least size over the least of it",
         {{0, 0, 1920, 1080}},
         {611, 319, 697, 442},
         {1252, 0, 668, 560}},
        {"1920x1080, the scope at the left: its size", {{0, 0, 1920, 1080}}, {0, 0, 697, 442}, {697, 0, 908, 720}},
        {"two screens, the first full: on the second",
         {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}},
         {335, 163, 697, 442},
         {1366, 163, 908, 720}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FirstPlace({row.scope, {}}, wanted, least, row.screens), row.place);
    }
}

// Whatever the scope's place and the screens: whole on a screen, between its
// least size and the size it asks for (or the screen's), and over the scope
// only when no side of any screen had room for it at its least.
TEST(Placement, FirstPlaceIsOnAScreenForAnyScope)
{
    const unsigned seed = 42;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-400, 3000), y(-300, 1200), size(100, 1500);
    const std::vector<Rect> screens{kLeft, kRight};
    const auto whole = [&screens](const Rect& r) { return WholeOnAScreen(r, screens); };
    for (int run = 0; run < 3000; ++run) {
        const Rect scope{x(random), y(random), size(random), size(random)};
        const Size wanted{size(random), size(random)};
        const Size least{std::min(wanted.width, size(random)), std::min(wanted.height, size(random))};
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        const Rect place = FirstPlace({scope, {}}, wanted, least, screens);
        EXPECT_TRUE(whole(place));
        EXPECT_LE(place.width, wanted.width);
        EXPECT_LE(place.height, wanted.height);
        // The narrower screen is as small as a window may be made.
        EXPECT_GE(place.width, std::min(least.width, kRight.width));
        EXPECT_GE(place.height, std::min(least.height, kRight.height));
        if (OverlapArea(place, scope) > 0) {
            // Right of, below, left of or above it, at its least size, whole on a screen: nowhere.
            for (const Rect free : {Rect{scope.right(), scope.y, least.width, least.height},
                                    Rect{scope.x, scope.bottom(), least.width, least.height},
                                    Rect{scope.x - least.width, scope.y, least.width, least.height},
                                    Rect{scope.x, scope.y - least.height, least.width, least.height}})
                EXPECT_FALSE(whole(free)) << "a free place was there";
        }
    }
}

// A bench instrument's window, its frame at `frame`: a plot at the left, and
// its controls in a column at its right, or also in a row along its bottom.
ScopeLayout Instrument(const Rect& frame, bool rowOfButtons)
{
    ScopeLayout scope{frame, {{frame.x + 560, frame.y + 30, 120, 220}}};
    if (rowOfButtons)
        scope.controls.push_back({frame.x + 20, frame.y + 320, 660, 80});
    return scope;
}

TEST(Placement, WhereNoSideIsFreeTheScopesControlsAreLeftUncovered)
{
    const Size wanted{900, 700}, least{660, 560};
    const Rect laptop{0, 0, 1366, 768}, small{0, 0, 1024, 768};
    const struct {
        const char* name;
        Rect screen;
        ScopeLayout scope;
        Rect place;
    } rows[] = {
        // 333 columns either side: either way it covers 327 of the scope's.
        {"controls at its right: over its left", laptop, Instrument({333, 164, 700, 440}, false), {0, 0, 660, 560}},
        {"controls along its top: over its lower part",
         small,
         {{100, 100, 800, 600}, {{120, 130, 760, 60}}},
         {364, 208, 660, 560}},
        // Every place crosses the row of buttons: the least of it, and of the column, covered.
        {"no place leaves them all: the fewest of their pixels covered",
         small,
         Instrument({0, 0, 700, 440}, true),
         {364, 208, 660, 560}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FirstPlace(row.scope, wanted, least, std::vector<Rect>{row.screen}), row.place);
    }
}

// Wherever the scope and its controls are and no side is free: no place of
// the window's least size, anywhere on a screen, covers less of the controls
// (or as little of them, and less of the scope).
TEST(Placement, NowhereFreeNoPlaceCoversLessOfTheControls)
{
    const unsigned seed = 11;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-200, 1500), y(-100, 700), size(700, 1700), least(500, 900);
    std::uniform_int_distribution<int> controls(1, 5), fraction(0, 100);
    const std::vector<Rect> screens{kLeft};
    const auto cover = [](const Rect& place, const ScopeLayout& scope) {
        long long controls = 0;
        for (const Rect& c : scope.controls)
            controls += OverlapArea(place, c);
        return std::pair(controls, OverlapArea(place, scope.frame));
    };
    int overScope = 0;
    for (int run = 0; run < 200; ++run) {
        ScopeLayout scope{{x(random), y(random), size(random), size(random)}, {}};
        for (int n = controls(random); n > 0; --n) {
            const int w = scope.frame.width * fraction(random) / 400 + 1,
                      h = scope.frame.height * fraction(random) / 400 + 1;
            scope.controls.push_back({scope.frame.x + (scope.frame.width - w) * fraction(random) / 100,
                                      scope.frame.y + (scope.frame.height - h) * fraction(random) / 100, w, h});
        }
        const Size smallest{least(random), least(random)};
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        const Rect place = FirstPlace(scope, {1000, 800}, smallest, screens);
        ASSERT_TRUE(WholeOnAScreen(place, screens));
        if (OverlapArea(place, scope.frame) == 0)
            continue;
        ++overScope;
        const auto found = cover(place, scope);
        for (const Rect& s : screens) {
            const Size size{std::min(smallest.width, s.width), std::min(smallest.height, s.height)};
            for (int px = s.x; px + size.width <= s.right(); px += 8)
                for (int py = s.y; py + size.height <= s.bottom(); py += 8)
                    ASSERT_LE(found, cover({px, py, size.width, size.height}, scope))
                        << "at " << px << "," << py << " it covers less";
        }
    }
    EXPECT_GT(overScope, 50) << "the runs where no side was free, the ones this test is for";
}

TEST(Placement, ARememberedPlaceComesBackWholeOnAScreen)
{
    const struct {
        const char* name;
        std::vector<Rect> screens;
        Rect remembered, place;
    } rows[] = {
        {"on a screen: kept", {kLeft}, {100, 100, 900, 640}, {100, 100, 900, 640}},
        {"on the second screen: kept", {kLeft, kRight}, {2100, 50, 900, 640}, {2100, 50, 900, 640}},
        {"partly past the right edge: brought in", {kLeft}, {1800, 100, 900, 640}, {1020, 100, 900, 640}},
        {"its title bar over the top", {kLeft}, {100, -10, 900, 640}, {100, 0, 900, 640}},
        {"off the left edge", {kLeft}, {-850, 100, 900, 640}, {0, 100, 900, 640}},
        {"below the bottom", {kLeft}, {100, 1200, 900, 640}, {100, 400, 900, 640}},
        {"its screen gone", {kLeft}, {2100, 50, 900, 640}, {1020, 50, 900, 640}},
        {"kept from a wider screen: made as large as this one",
         {{0, 0, 1366, 768}},
         {1000, 0, 1600, 900},
         {0, 0, 1366, 768}},
        {"no screens known: kept", {}, {-5000, -5000, 900, 640}, {-5000, -5000, 900, 640}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeptPlace(row.remembered, {}, Size{}, row.screens), row.place);
    }
}

// Brought back onto the screen over the scope's controls, it would hide
// them: beside the scope instead, as it opens the first time.
TEST(Placement, ARememberedPlaceBroughtBackLeavesTheScopesControls)
{
    const Rect laptop{0, 0, 1366, 768};
    const ScopeLayout scope = Instrument({0, 0, 700, 440}, true);
    const Size least{660, 560};
    const struct {
        const char* name;
        Rect remembered, place;
    } rows[] = {
        {"whole on the screen over the scope: kept, as it was left", {40, 40, 900, 700}, {40, 40, 900, 700}},
        {"smaller than it can be now: made its least", {700, 100, 300, 200}, {700, 100, 660, 560}},
        {"grown past the screen's edge: brought in", {1000, 100, 300, 200}, {706, 100, 660, 560}},
        {"brought in clear of the controls: moved as little as can be", {700, 500, 660, 560}, {700, 208, 660, 560}},
        // Moved in whole, it would lie over the column of controls, at x 466.
        {"kept from a wider screen: beside the scope, as wide as the room", {1400, 0, 900, 700}, {700, 0, 666, 700}},
        {"its screen gone: beside the scope", {2000, 300, 900, 700}, {700, 0, 666, 700}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeptPlace(row.remembered, scope, least, std::vector<Rect>{laptop}), row.place);
    }
}

// Wherever it was left and whatever the screens now: whole on a screen
// afterwards, and a place already whole on one not moved.
TEST(Placement, EveryRememberedPlaceEndsWholeOnAScreen)
{
    const unsigned seed = 7;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-4000, 6000), y(-3000, 3000), size(50, 3000);
    const std::vector<Rect> screens{kLeft, kRight};
    const auto whole = [&screens](const Rect& r) { return WholeOnAScreen(r, screens); };
    for (int run = 0; run < 3000; ++run) {
        const Rect remembered{x(random), y(random), size(random), size(random)};
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        const Rect place = KeptPlace(remembered, {}, Size{}, screens);
        EXPECT_TRUE(whole(place));
        if (whole(remembered)) {
            EXPECT_EQ(place, remembered);
        }
    }
}

} // namespace
