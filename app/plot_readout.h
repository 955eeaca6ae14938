// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/stores.h"

#include <QString>

namespace app {

// What the pointer is over on Picture1, at x, y in user units: the sample of
// the acquisition trace at that x and its value, the level at the pointer
// (0 at the bottom line, 250 at the top), and, once a spectrum is drawn, the
// bin at that x and its magnitude. Empty outside the grid.
QString ReadoutText(double x, double y, const values::Stores& stores, bool spectrumShown);

} // namespace app
