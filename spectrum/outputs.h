// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/data_dir.h"
#include "panel/outcome.h"
#include "panel/panel.h"
#include "plot/surface.h"
#include "values/stores.h"

#include <QStringList>

#include <span>

namespace spectrum {

// One result file of 256 numbered lines, written through Label1 and Text1;
// texts[n - 1] is the value text of line n.
panel::Outcome WriteResultFile(const files::DataDir& dir, panel::EntryDisplay& display, const QString& name,
                               const QStringList& texts);

// ScaledRe, ScaledIm and Magnitude of bins 1..256 from the real and imaginary
// parts (indexed by bin).
void ComputeMagnitude(values::Stores& stores, std::span<const double> re, std::span<const double> im);

// What ends both transforms: "indexREX.dat", "indexIMX.dat", the scaled pair
// and magnitude, "SPEKTR-M.dat", then the spectrum trace over what is drawn.
panel::Outcome WriteSpectrumOutputs(const files::DataDir& dir, values::Stores& stores, panel::EntryDisplay& display,
                                    plot::Surface& surface, std::span<const double> re, std::span<const double> im);

} // namespace spectrum
