// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/placement.h"

#include <algorithm>
#include <vector>

namespace analysis {

long long OverlapArea(const Rect& a, const Rect& b)
{
    const long long w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {

// The rectangle moved (and if need be shrunk) into the screen.
Rect inside(Rect r, const Rect& screen)
{
    r.width = std::min(r.width, screen.width);
    r.height = std::min(r.height, screen.height);
    r.x = std::clamp(r.x, screen.x, screen.right() - r.width);
    r.y = std::clamp(r.y, screen.y, screen.bottom() - r.height);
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

// The window on `side` of the scope, as near it as the screen lets it be.
Rect besideOn(Side side, const Rect& scope, int width, int height, const Rect& screen)
{
    switch (side) {
    case Side::Right: return inside({std::max(scope.right(), screen.x), scope.y, width, height}, screen);
    case Side::Below: return inside({scope.x, std::max(scope.bottom(), screen.y), width, height}, screen);
    case Side::Left:
        return inside({std::min(scope.x, screen.right()) - std::min(width, screen.width), scope.y, width, height},
                      screen);
    case Side::Above:
        return inside({scope.x, std::min(scope.y, screen.bottom()) - std::min(height, screen.height), width, height},
                      screen);
    }
    return scope;
}

} // namespace

Rect FirstPlace(const Rect& scope, int width, int height, std::span<const Rect> screens)
{
    if (screens.empty())
        return {scope.right(), scope.y, width, height};
    // The scope's own screen first, the others after it.
    std::vector<Rect> order{screenOf(scope, screens)};
    for (const Rect& s : screens)
        if (!(s == order.front()))
            order.push_back(s);
    // In the order preferred: right and below on the scope's screen, then on
    // the others; then left and above, likewise. The first that covers the
    // least of the scope (nothing, if one can) wins.
    std::vector<Rect> places;
    for (const auto& sides : {std::vector{Side::Right, Side::Below}, std::vector{Side::Left, Side::Above}})
        for (const Rect& screen : order)
            for (const Side side : sides)
                places.push_back(besideOn(side, scope, width, height, screen));
    return *std::min_element(places.begin(), places.end(), [&scope](const Rect& a, const Rect& b) {
        return OverlapArea(a, scope) < OverlapArea(b, scope);
    });
}

Rect KeptPlace(const Rect& remembered, std::span<const Rect> screens)
{
    const int grip = std::min(kTitleBarGrip, remembered.width);
    const auto reachable = [&](const Rect& s) {
        const int across = std::min(remembered.right(), s.right()) - std::max(remembered.x, s.x);
        return remembered.y >= s.y && remembered.y + kTitleBarHeight <= s.bottom() && across >= grip;
    };
    if (screens.empty() || std::any_of(screens.begin(), screens.end(), reachable))
        return remembered;
    const Rect& screen = screenOf(remembered, screens);
    Rect r = remembered;
    r.width = std::min(r.width, screen.width);
    r.height = std::min(r.height, screen.height);
    const int held = std::min(kTitleBarGrip, r.width);
    r.x = std::clamp(r.x, screen.x - r.width + held, screen.right() - held);
    r.y = std::clamp(r.y, screen.y, screen.bottom() - kTitleBarHeight);
    return r;
}

} // namespace analysis
