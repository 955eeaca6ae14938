// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plot/surface.h"

namespace plot {

// Clears the surface and draws the measurement grid: 20 columns and 10 rows of
// 25 units, green minor lines, major lines every 125 units.
void DrawGrid(Surface& surface);

} // namespace plot
