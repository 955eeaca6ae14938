// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/plot_colours.h"

namespace analysis {
namespace {

// On light, the axes keep the chart's own light theme.
constexpr PlotColours kOnLight{
    .dark = false,
    .trace = 0x000000,
    .spectrum = 0x2050A0,
    .peaks = 0xC03030,
    .reference = 0xC07010,
    .trigger = 0xC86A00,
    .cursors = {0xC03030, 0x3060C0},
    .text = 0x000000,
    .grid = 0xD0D0D0,
    .axisLine = 0x808080,
};
constexpr PlotColours kOnDark{
    .dark = true,
    .trace = 0xF0F0F0,
    .spectrum = 0x70A8F0,
    .peaks = 0xF07070,
    .reference = 0xF0B040,
    .trigger = 0xF09830,
    .cursors = {0xF07070, 0x80A8F8},
    .text = 0xE0E0E0,
    .grid = 0x484848,
    .axisLine = 0x909090,
};

} // namespace

const PlotColours& PlotColoursFor(bool darkBackground)
{
    return darkBackground ? kOnDark : kOnLight;
}

bool IsDark(std::uint32_t rgb)
{
    // Rec. 709 weights on the gamma-encoded channels: close enough to tell a
    // dark theme's base from a light one's.
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return 0.2126 * r + 0.7152 * g + 0.0722 * b < 128;
}

} // namespace analysis
