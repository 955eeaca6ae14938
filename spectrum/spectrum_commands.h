#pragma once

#include "commands.h"  // files::Panel
#include "data_dir.h"
#include "stores.h"

namespace spectrum {

// "BPF": shows "indexCH2.dat" and every value, draws the values less 133,
// writes them as "X.dat", then the correlation's spectrum and its outputs.
files::Outcome RunCorrelation(const files::DataDir& dir, Stores& stores, files::Panel& panel);

// "BPF-1": shows "indexCH2.dat" and every value, then the fast transform's
// spectrum, "X.dat" (the values as integers) and the outputs.
files::Outcome RunFastTransform(const files::DataDir& dir, Stores& stores, files::Panel& panel);

} // namespace spectrum
