// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where things lie on the plot, in user units (x to the right, y downwards):
// the grid draws these lines, the traces hang from them, and the readout reads
// a pointer's place back through them.
namespace plot {

// The horizontals run from x = 0 to here.
inline constexpr int kRight = 520;
// The top and bottom lines; the bottom line is level 0 of the value traces.
inline constexpr int kTop = 10;
inline constexpr int kBottom = 260;
// Minor and major grid spacing, both ways.
inline constexpr int kMinorStep = 25;
inline constexpr int kMajorStep = 125;
// Columns of kMinorStep from x = 0; the verticals stop short of kRight.
inline constexpr int kColumns = 20;
// The spectrum trace puts bin k at x = kBinStep * k.
inline constexpr int kBinStep = 2;

} // namespace plot
