// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/placement.h"

#include <ostream>

namespace analysis {

// A failed check shows a rectangle as a window's geometry is written.
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

} // namespace analysis
