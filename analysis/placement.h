// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <vector>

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

// What a window manager puts around a window's own area: its title bar and
// borders. None where there is no window manager, or it has not framed the
// window yet.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
};

Margins MarginsBetween(const Rect& frame, const Rect& client);
Rect Framed(const Rect& client, const Margins& margins);
Size Framed(Size client, const Margins& margins);
Rect ClientOf(const Rect& frame, const Margins& margins);

// The scope's window where it stands: its frame, and the controls a person
// clicks and reads there (buttons, boxes, labels; not its plot).
struct ScopeLayout {
    Rect frame;
    std::vector<Rect> controls;
};

// The sizes of a window, its frame included: as it asks to be; the least at
// which all of it shows (lower, it scrolls); and the least it can be made.
struct WindowSizes {
    Size wanted, whole, least;
};

// Where the analysis window opens the first time: beside the scope, never over
// it. The first side with room for the window whole, in this order: right of
// the scope, below it, left of it, above it on its screen (the one it covers
// most), then the same on the other screens. On that side it takes the size it
// asks for (never less than whole), or the room there is down to its whole
// size, as near the scope as the screen lets it be (level with its top, or
// with its left edge). Where no side of any screen has room for it whole: on a
// screen, at its least size or larger, where it covers the least of the
// scope's controls; of those, the one that shows the most of it up to whole
// (beside the scope, or in the room the controls leave), and of those the one
// that covers the least of the scope.
Rect FirstPlace(const ScopeLayout& scope, const WindowSizes& sizes, std::span<const Rect> screens);
// A window that is whole at its least size.
inline Rect FirstPlace(const ScopeLayout& scope, Size wanted, Size least, std::span<const Rect> screens)
{
    return FirstPlace(scope, {wanted, least, least}, screens);
}

// A place remembered from an earlier run: kept while it is whole on a screen
// (screens change between runs), made no smaller than the window's least size;
// else brought whole onto the screen it covers most (or the nearest), moved as
// little as can be and made no larger than that screen, unless that puts it
// over the scope's controls: then where it would open the first time, at the
// size it had.
Rect KeptPlace(const Rect& remembered, const ScopeLayout& scope, const WindowSizes& sizes,
               std::span<const Rect> screens);
inline Rect KeptPlace(const Rect& remembered, const ScopeLayout& scope, Size least, std::span<const Rect> screens)
{
    return KeptPlace(remembered, scope, {least, least, least}, screens);
}

} // namespace analysis
