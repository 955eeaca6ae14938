// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plot/surface.h"

#include <optional>
#include <ostream>
#include <vector>

struct Line {
    float x1, y1, x2, y2;
    std::optional<plot::Rgb> colour;
    bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Line& l)
{
    os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
    if (l.colour)
        os << " #" << std::hex << *l.colour << std::dec;
    return os;
}

// Records what is on the surface: the lines drawn since the last clear.
class RecordingSurface : public plot::Surface {
public:
    std::vector<Line> lines;
    int clears = 0;

    void clear() override
    {
        lines.clear();
        ++clears;
    }
    void line(float x1, float y1, float x2, float y2, std::optional<plot::Rgb> colour) override
    {
        lines.push_back({x1, y1, x2, y2, colour});
    }
};
