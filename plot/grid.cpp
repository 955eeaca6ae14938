// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/grid.h"

namespace plot {

void DrawGrid(Surface& s)
{
    s.clear();
    for (int i = 0; i <= 20; ++i)
        s.line(25 * i, 260, 25 * i, 0, kGreen);
    for (int i = 1; i <= 4; ++i)
        s.line(125 * i, 260, 125 * i, 0);
    // Horizontals go last so that their colour shows where they cross a vertical.
    for (int i = 1; i <= 10; ++i)
        s.line(520, 25 * i + 10, 0, 25 * i + 10, kGreen);
    for (int i = 0; i <= 2; ++i)
        s.line(520, 125 * i + 10, 0, 125 * i + 10);
}

} // namespace plot
