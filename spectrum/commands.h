// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/data_dir.h"
#include "panel/outcome.h"
#include "panel/panel.h"
#include "plot/surface.h"
#include "values/stores.h"

namespace spectrum {

// "BPF": shows "indexCH2.dat" and every value, draws the values less the
// board's midscale (133), writes them as "X.dat", then the correlation's
// spectrum and its outputs.
panel::Outcome RunCorrelation(const files::DataDir& dir, values::Stores& stores, panel::EntryDisplay& display,
                              plot::Surface& surface);

// "BPF-1": shows "indexCH2.dat" and every value, then the fast transform's
// spectrum, "X.dat" (the values as integers) and the outputs.
panel::Outcome RunFastTransform(const files::DataDir& dir, values::Stores& stores, panel::EntryDisplay& display,
                                plot::Surface& surface);

} // namespace spectrum
