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

// A window's size, its frame included.
struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// Where the analysis window opens the first time: beside the scope, never over
// it. The first side with room for the window whole, in this order: right of
// the scope, below it, left of it, above it on its screen (the one it covers
// most), then the same on the other screens. On that side it takes the size it
// asks for, or the room there is down to its least size, as near the scope as
// the screen lets it be (level with its top, or with its left edge). Where no
// side of any screen has room, the place and size of these that cover the
// least of the scope; never larger than a screen.
Rect FirstPlace(const Rect& scope, Size wanted, Size least, std::span<const Rect> screens);

// A place remembered from an earlier run: kept while it is whole on a screen
// (screens change between runs); else brought whole onto the screen it covers
// most (or the nearest), moved as little as can be and made no larger than
// that screen.
Rect KeptPlace(const Rect& remembered, std::span<const Rect> screens);

} // namespace analysis
