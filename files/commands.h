#pragma once

#include "data_dir.h"
#include "entries.h"
#include "stores.h"
#include "surface.h"

#include <QStringList>

namespace files {

// The list of Combo1: texts kept in the order appended.
class ValueList {
public:
    virtual ~ValueList() = default;
    virtual void append(const QStringList& texts) = 0;
    // Selects entry 0 and shows its text in the field, without raising the list edit.
    virtual void selectFirst() = 0;
};

// What the file commands touch on the window.
struct Panel {
    EntryDisplay& display;
    ValueList& list;
    plot::Surface& surface;
};

// Each command runs to its end, or stops at the first file step that fails
// and says why; what it did before that step stays done.

// "SAVE": ValueTexts 1..512 become the "##0" texts of the samples, go to
// "index.dat" and "indexCH2.dat" and to the end of the list.
Outcome Save(const DataDir& dir, Stores& stores, Panel& panel);
// "OPEN": "index.dat" shown, ValueTexts walked, then "indexCh2.dat" shown.
Outcome Open(const DataDir& dir, const Stores& stores, Panel& panel);
// "MUTE": grid, "index.dat" shown, ValueTexts walked, value-list trace.
Outcome Mute(const DataDir& dir, const Stores& stores, Panel& panel);
// "CLR": grid, then "indexCh2.dat" shown.
Outcome Clear(const DataDir& dir, Panel& panel);
// "IN-DATA": grid, "indexCH2.dat" shown, ValueTexts 1..256 walked, value-list trace.
Outcome InData(const DataDir& dir, const Stores& stores, Panel& panel);
// The list edit: ValueTexts 1..512 become the "##0.000" texts of the samples
// and go to the end of the list. Writes no file.
void ListEdit(Stores& stores, Panel& panel);

} // namespace files
