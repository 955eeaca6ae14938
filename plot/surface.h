// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>

namespace plot {

using Rgb = std::uint32_t; // 0xRRGGBB
inline constexpr Rgb kGreen = 0x00FF00; // the minor grid lines

// What the scope draws on: a fixed user scale (x to the right, y downwards,
// one unit is 15.23952 twips across and 15 twips down). Every drawing is made
// of clear and straight lines; no colour means the surface's foreground colour.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void clear() = 0;
    virtual void line(float x1, float y1, float x2, float y2, std::optional<Rgb> colour = std::nullopt) = 0;
};

} // namespace plot
