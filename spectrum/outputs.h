#pragma once

#include "commands.h"  // files::Panel, Outcome
#include "data_dir.h"
#include "entries.h"
#include "stores.h"

#include <QStringList>

#include <span>

namespace spectrum {

// One result file of 256 numbered lines, written through Label1 and Text1;
// texts[n - 1] is the value text of line n.
files::Outcome WriteResultFile(const files::DataDir& dir, files::EntryDisplay& display,
                               const QString& name, const QStringList& texts);

// ScaledRe, ScaledIm and Magnitude of bins 1..256 from the real and imaginary
// parts (indexed by bin).
void ComputeMagnitude(Stores& stores, std::span<const double> re, std::span<const double> im);

// What ends both transforms: "indexREX.dat", "indexIMX.dat", the scaled pair
// and magnitude, "SPEKTR-M.dat", then the spectrum trace over what is drawn.
files::Outcome WriteSpectrumOutputs(const files::DataDir& dir, Stores& stores, files::Panel& panel,
                                    std::span<const double> re, std::span<const double> im);

} // namespace spectrum
