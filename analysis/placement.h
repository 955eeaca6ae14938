// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>

namespace analysis {

// A window's frame (its title bar and borders included) or a screen's
// available area, in desktop pixels: x and y of the top left corner.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; } // the first column past it
    int bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

// The pixels two rectangles share.
long long OverlapArea(const Rect& a, const Rect& b);

// Where the analysis window opens the first time: beside the scope, never over
// it. To the right of it on its screen (the one it covers most), level with
// its top or as near as the screen allows; below it when the right has no room;
// then to the right or below on another screen; then to its left or above it.
// Where none is free, the place of these that covers the least of the scope.
// A window larger than a screen is made as large as that screen.
Rect FirstPlace(const Rect& scope, int width, int height, std::span<const Rect> screens);

// How much of a window's top edge must be on a screen for a person to take
// the window by its title bar: this high, and this wide (or all of a narrower window).
inline constexpr int kTitleBarHeight = 24;
inline constexpr int kTitleBarGrip = 100;

// A place remembered from an earlier run: kept while its title bar can be
// taken on some screen (screens change between runs), else moved onto the
// screen it covers most (or the nearest) just far enough that it can, and made
// no larger than that screen.
Rect KeptPlace(const Rect& remembered, std::span<const Rect> screens);

} // namespace analysis
