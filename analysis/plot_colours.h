// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

namespace analysis {

// The colours the window's plots draw in, as 0xRRGGBB, for a desktop whose
// background is light or dark: each stands out from that background, so a
// trace stays readable whichever a person has chosen.
struct PlotColours {
    bool dark;
    std::uint32_t trace, spectrum, peaks, reference, trigger;
    std::array<std::uint32_t, 2> cursors;
    std::uint32_t text, grid, axisLine;
};

const PlotColours& PlotColoursFor(bool darkBackground);

// Whether a background colour is dark: its relative luminance below the middle
// of the sRGB scale's.
bool IsDark(std::uint32_t rgb);

} // namespace analysis
