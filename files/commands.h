// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/data_dir.h"
#include "files/entries.h"
#include "panel/panel.h"
#include "plot/surface.h"
#include "values/stores.h"

namespace files {

using panel::ValueList;
using values::Stores;

// Shows a data file, then walks ValueTexts 1..last: how "OPEN", "MUTE",
// "IN-DATA", "BPF" and "BPF-1" show their input. Stops if the file cannot be shown.
Outcome ShowAndWalk(const DataDir& dir, const QString& name, int last, const Stores& stores, EntryDisplay& display);

// Each command runs to its end, or stops at the first file step that fails
// and says why; what it did before that step stays done.

// "SAVE": ValueTexts 1..512 become the "##0" texts of the samples, go to
// "index.dat" and "indexCH2.dat" and to the end of the list.
Outcome Save(const DataDir& dir, Stores& stores, EntryDisplay& display, ValueList& list);
// "OPEN": "index.dat" shown, ValueTexts walked, then "indexCh2.dat" shown.
Outcome Open(const DataDir& dir, const Stores& stores, EntryDisplay& display);
// "MUTE": grid, "index.dat" shown, ValueTexts walked, value-list trace.
Outcome Mute(const DataDir& dir, const Stores& stores, EntryDisplay& display, plot::Surface& surface);
// "CLR": grid, then "indexCh2.dat" shown.
Outcome Clear(const DataDir& dir, EntryDisplay& display, plot::Surface& surface);
// "IN-DATA": grid, "indexCH2.dat" shown, ValueTexts 1..256 walked, value-list trace.
Outcome InData(const DataDir& dir, const Stores& stores, EntryDisplay& display, plot::Surface& surface);
// The list edit: ValueTexts 1..512 become the "##0.000" texts of the samples
// and go to the end of the list. Writes no file.
void ListEdit(Stores& stores, ValueList& list);

} // namespace files
