// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/placement.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace analysis {

long long OverlapArea(const Rect& a, const Rect& b)
{
    const long long w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

Margins MarginsBetween(const Rect& frame, const Rect& client)
{
    return {client.x - frame.x, client.y - frame.y, frame.right() - client.right(), frame.bottom() - client.bottom()};
}

Rect Framed(const Rect& client, const Margins& m)
{
    return {client.x - m.left, client.y - m.top, client.width + m.left + m.right, client.height + m.top + m.bottom};
}

Size Framed(Size client, const Margins& m)
{
    return {client.width + m.left + m.right, client.height + m.top + m.bottom};
}

Rect ClientOf(const Rect& frame, const Margins& m)
{
    return {frame.x + m.left, frame.y + m.top, frame.width - m.left - m.right, frame.height - m.top - m.bottom};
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

Size atLeast(Size s, Size least)
{
    return {std::max(s.width, least.width), std::max(s.height, least.height)};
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

// The screens, the scope's own first.
std::vector<Rect> scopeScreenFirst(const Rect& scope, std::span<const Rect> screens)
{
    std::vector<Rect> order{screenOf(scope, screens)};
    for (const Rect& s : screens)
        if (!(s == order.front()))
            order.push_back(s);
    return order;
}

enum class Side { Right, Below, Left, Above };

constexpr Side kSides[] = {Side::Right, Side::Below, Side::Left, Side::Above};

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

// The room on that side, when it holds the window at its least size: the
// window as large as it asks for or as the room is.
std::optional<Rect> freeOn(Side side, const Rect& scope, Size wanted, Size least, const Rect& screen)
{
    const Rect room = roomOn(side, scope, screen);
    if (room.width < least.width || room.height < least.height)
        return std::nullopt;
    return besideOn(side, scope, {std::min(wanted.width, room.width), std::min(wanted.height, room.height)}, room);
}

// How much of the scope's window a place hides (its controls first), and
// how much less of the window than whole it shows.
struct Cover {
    long long controls = 0, shortOfWhole = 0, window = 0;
    bool operator<(const Cover& o) const
    {
        return std::tie(controls, shortOfWhole, window) < std::tie(o.controls, o.shortOfWhole, o.window);
    }
};

long long controlsUnder(const Rect& place, const ScopeLayout& scope)
{
    long long covered = 0;
    for (const Rect& c : scope.controls)
        covered += OverlapArea(place, c);
    return covered;
}

Cover coverOf(const Rect& place, const ScopeLayout& scope, Size whole)
{
    const long long shortOf = std::max(0, whole.width - place.width) + std::max(0, whole.height - place.height);
    return {controlsUnder(place, scope), shortOf, OverlapArea(place, scope.frame)};
}

// Where the left (or top) edge of a window `length` long, within [from, to),
// may lie for it to cover the least. What it covers changes at a steady rate
// between the places where one of its edges meets one of the scope's or a
// control's, so the least lies at one of those, or at an end of the room.
std::vector<int> edgesToTry(int from, int to, int length, const ScopeLayout& scope, bool across)
{
    std::vector<int> edges{from, to - length};
    const auto add = [&](const Rect& r) {
        const int start = across ? r.x : r.y, end = across ? r.right() : r.bottom();
        edges.insert(edges.end(), {start - length, start, end - length, end});
    };
    add(scope.frame);
    for (const Rect& c : scope.controls)
        add(c);
    for (int& e : edges)
        e = std::clamp(e, from, to - length);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// The rectangles of the screen that no control of the scope lies in, as
// large as they go, at least `least` large: their edges are the screen's or
// a control's.
std::vector<Rect> roomBetweenControls(const ScopeLayout& scope, const Rect& screen, Size least)
{
    std::vector<int> lefts{screen.x}, rights{screen.right()}, tops{screen.y}, bottoms{screen.bottom()};
    for (const Rect& c : scope.controls) {
        lefts.push_back(c.right());
        rights.push_back(c.x);
        tops.push_back(c.bottom());
        bottoms.push_back(c.y);
    }
    std::vector<Rect> rooms;
    for (const int left : lefts)
        for (const int right : rights)
            for (const int top : tops)
                for (const int bottom : bottoms) {
                    const Rect room{std::max(left, screen.x), std::max(top, screen.y),
                                    std::min(right, screen.right()) - std::max(left, screen.x),
                                    std::min(bottom, screen.bottom()) - std::max(top, screen.y)};
                    if (room.width >= least.width && room.height >= least.height && controlsUnder(room, scope) == 0)
                        rooms.push_back(room);
                }
    const auto within = [](const Rect& in, const Rect& out) {
        return OverlapArea(in, out) == 1LL * in.width * in.height;
    };
    std::vector<Rect> largest;
    for (const Rect& room : rooms)
        if (std::none_of(rooms.begin(), rooms.end(),
                         [&](const Rect& other) { return !(other == room) && within(room, other); }) &&
            std::find(largest.begin(), largest.end(), room) == largest.end())
            largest.push_back(room);
    return largest;
}

// No side has room for it whole: on each screen, beside the scope at the size
// each side's room gives (down to the least), at the least, and in the room
// the controls leave (up to whole), the place that covers the least (Cover).
// On a tie, the first: the larger window, and the place beside the scope
// before the others.
Rect leastCovering(const ScopeLayout& scope, const WindowSizes& sizes, const std::vector<Rect>& screens)
{
    // Named, not bound: a structured binding cannot be captured by the lambdas below in every compiler.
    const Size wanted = sizes.wanted, whole = sizes.whole, least = sizes.least;
    std::optional<Rect> best;
    Cover bestCover;
    const auto consider = [&](const Rect& place) {
        const Cover cover = coverOf(place, scope, whole);
        if (!best || cover < bestCover) {
            best = place;
            bestCover = cover;
        }
    };
    const auto everywhere = [&](Size size, const Rect& area) {
        size = {std::min(size.width, area.width), std::min(size.height, area.height)};
        const std::vector<int> xs = edgesToTry(area.x, area.right(), size.width, scope, true);
        const std::vector<int> ys = edgesToTry(area.y, area.bottom(), size.height, scope, false);
        for (const int x : xs)
            for (const int y : ys)
                consider({x, y, size.width, size.height});
    };
    for (const Rect& screen : screens) {
        for (const Side side : kSides) {
            const Rect room = roomOn(side, scope.frame, screen);
            const Size size{std::min(wanted.width, std::max(least.width, room.width)),
                            std::min(wanted.height, std::max(least.height, room.height))};
            consider(besideOn(side, scope.frame, size, screen));
            everywhere(size, screen);
        }
        for (const Side side : kSides)
            consider(besideOn(side, scope.frame, least, screen));
        everywhere(least, screen);
        for (const Rect& room : roomBetweenControls(scope, screen, least))
            everywhere(whole, room);
    }
    return *best;
}

} // namespace

Rect FirstPlace(const ScopeLayout& scope, const WindowSizes& sizes, std::span<const Rect> screens)
{
    const Size whole = atLeast(sizes.whole, sizes.least), wanted = atLeast(sizes.wanted, whole);
    if (screens.empty())
        return {scope.frame.right(), scope.frame.y, wanted.width, wanted.height};
    const std::vector<Rect> order = scopeScreenFirst(scope.frame, screens);
    for (const Rect& screen : order)
        for (const Side side : kSides)
            if (const auto place = freeOn(side, scope.frame, wanted, whole, screen))
                return *place;
    return leastCovering(scope, {wanted, whole, sizes.least}, order);
}

Rect KeptPlace(const Rect& remembered, const ScopeLayout& scope, const WindowSizes& sizes,
               std::span<const Rect> screens)
{
    const Size size = atLeast({remembered.width, remembered.height}, sizes.least);
    const Rect kept{remembered.x, remembered.y, size.width, size.height};
    const auto whole = [&kept](const Rect& s) { return wholeOn(kept, s); };
    if (screens.empty() || std::any_of(screens.begin(), screens.end(), whole))
        return kept;
    const Rect moved = inside(kept, screenOf(kept, screens));
    if (controlsUnder(moved, scope) == 0)
        return moved;
    return FirstPlace(scope, {size, sizes.whole, sizes.least}, screens);
}

} // namespace analysis
