// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/grid.h"

#include "plot/scale.h"

namespace plot {

void DrawGrid(Surface& s)
{
    s.clear();
    // The verticals reach past the top line to the surface's edge.
    for (int i = 0; i <= kColumns; ++i)
        s.line(kMinorStep * i, kBottom, kMinorStep * i, 0, kGreen);
    for (int i = 1; i <= kColumns * kMinorStep / kMajorStep; ++i)
        s.line(kMajorStep * i, kBottom, kMajorStep * i, 0);
    // Horizontals go last so that their colour shows where they cross a vertical.
    for (int i = 1; i <= (kBottom - kTop) / kMinorStep; ++i)
        s.line(kRight, kMinorStep * i + kTop, 0, kMinorStep * i + kTop, kGreen);
    for (int i = 0; i <= (kBottom - kTop) / kMajorStep; ++i)
        s.line(kRight, kMajorStep * i + kTop, 0, kMajorStep * i + kTop);
}

} // namespace plot
