// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plot/surface.h"

#include <functional>
#include <span>

namespace plot {

// Each trace is a chain of segments from point i to point i + 1, in the
// surface's foreground colour. The value spans are indexed like the stores they
// come from (cell 0 is never drawn) and must reach the last index read.

// The grid, then the trace of the acquired samples (cells 1..513). afterSegment
// runs after each of the 512 segments: the board expects two bytes there.
void RedrawAcquisition(Surface& surface, std::span<const double> samples, const std::function<void()>& afterSegment);

// Values 1..513 at y = 260 - value.
void DrawValueListTrace(Surface& surface, std::span<const double> values);

// Centred values 1..512 at y = 100 - value.
void DrawCentredTrace(Surface& surface, std::span<const double> centred);

// Magnitude bins 1..257 at x = 2k, y = 250 - magnitude.
void DrawSpectrumTrace(Surface& surface, std::span<const double> magnitude);

} // namespace plot
