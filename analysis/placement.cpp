// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/placement.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace analysis {

long long OverlapArea(const Rect& a, const Rect& b)
{
    const long long w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {

bool wholeOn(const Rect& r, const Rect& screen)
{
    return OverlapArea(r, screen) == 1LL * r.width * r.height;
}

// The rectangle moved (and if need be shrunk) into `area`.
Rect inside(Rect r, const Rect& area)
{
    r.width = std::min(r.width, area.width);
    r.height = std::min(r.height, area.height);
    r.x = std::clamp(r.x, area.x, area.right() - r.width);
    r.y = std::clamp(r.y, area.y, area.bottom() - r.height);
    return r;
}

// The screen `r` covers most; of screens it misses, the nearest.
const Rect& screenOf(const Rect& r, std::span<const Rect> screens)
{
    const auto distance = [&r](const Rect& s) {
        const long long dx = std::max({0, s.x - r.right(), r.x - s.right()});
        const long long dy = std::max({0, s.y - r.bottom(), r.y - s.bottom()});
        return dx * dx + dy * dy;
    };
    return *std::min_element(screens.begin(), screens.end(), [&](const Rect& a, const Rect& b) {
        const long long overlapA = OverlapArea(r, a), overlapB = OverlapArea(r, b);
        return overlapA != overlapB ? overlapA > overlapB : distance(a) < distance(b);
    });
}

enum class Side { Right, Below, Left, Above };

// The part of the screen on `side` of the scope (empty when the scope is past
// that edge of the screen).
Rect roomOn(Side side, const Rect& scope, const Rect& screen)
{
    const int right = std::max(scope.right(), screen.x), below = std::max(scope.bottom(), screen.y);
    const int left = std::min(scope.x, screen.right()), above = std::min(scope.y, screen.bottom());
    Rect room = screen;
    switch (side) {
    case Side::Right: room = {right, screen.y, screen.right() - right, screen.height}; break;
    case Side::Below: room = {screen.x, below, screen.width, screen.bottom() - below}; break;
    case Side::Left: room = {screen.x, screen.y, left - screen.x, screen.height}; break;
    case Side::Above: room = {screen.x, screen.y, screen.width, above - screen.y}; break;
    }
    room.width = std::max(room.width, 0);
    room.height = std::max(room.height, 0);
    return room;
}

// A window of `size` on `side` of the scope, as near it as `area` lets it be.
Rect besideOn(Side side, const Rect& scope, Size size, const Rect& area)
{
    switch (side) {
    case Side::Right: return inside({scope.right(), scope.y, size.width, size.height}, area);
    case Side::Below: return inside({scope.x, scope.bottom(), size.width, size.height}, area);
    case Side::Left: return inside({scope.x - size.width, scope.y, size.width, size.height}, area);
    case Side::Above: return inside({scope.x, scope.y - size.height, size.width, size.height}, area);
    }
    return scope;
}

constexpr Side kSides[] = {Side::Right, Side::Below, Side::Left, Side::Above};

// The room on that side, when it holds the window at its least size: the
// window as large as it asks for or as the room is.
std::optional<Rect> freeOn(Side side, const Rect& scope, Size wanted, Size least, const Rect& screen)
{
    const Rect room = roomOn(side, scope, screen);
    if (room.width < std::min(least.width, wanted.width) || room.height < std::min(least.height, wanted.height))
        return std::nullopt;
    return besideOn(side, scope, {std::min(wanted.width, room.width), std::min(wanted.height, room.height)}, room);
}

} // namespace

Rect FirstPlace(const Rect& scope, Size wanted, Size least, std::span<const Rect> screens)
{
    if (screens.empty())
        return {scope.right(), scope.y, wanted.width, wanted.height};
    // The scope's own screen first, the others after it.
    std::vector<Rect> order{screenOf(scope, screens)};
    for (const Rect& s : screens)
        if (!(s == order.front()))
            order.push_back(s);
    for (const Rect& screen : order)
        for (const Side side : kSides)
            if (const auto place = freeOn(side, scope, wanted, least, screen))
                return *place;
    // Nowhere free: on each side as small as it may be (or as the room is, if
    // larger), the first of those that covers the least of the scope.
    std::optional<Rect> best;
    for (const Rect& screen : order)
        for (const Side side : kSides) {
            const Rect room = roomOn(side, scope, screen);
            const Size size{std::min(wanted.width, std::max(least.width, room.width)),
                            std::min(wanted.height, std::max(least.height, room.height))};
            const Rect place = besideOn(side, scope, size, screen);
            if (!best || OverlapArea(place, scope) < OverlapArea(*best, scope))
                best = place;
        }
    return *best;
}

Rect KeptPlace(const Rect& remembered, std::span<const Rect> screens)
{
    const auto whole = [&remembered](const Rect& s) { return wholeOn(remembered, s); };
    if (screens.empty() || std::any_of(screens.begin(), screens.end(), whole))
        return remembered;
    return inside(remembered, screenOf(remembered, screens));
}

} // namespace analysis
