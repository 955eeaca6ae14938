// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/commands.h"

#include "plot/grid.h"
#include "plot/traces.h"

#include <array>

namespace files {
namespace {

using values::DynamicValue;
using values::kEntries;

// ValueTexts 0..513 as numbers: the value-list trace reads cell 513, which is always empty.
std::array<double, kEntries + 2> numbers(const values::DynamicStore& valueTexts)
{
    std::array<double, kEntries + 2> v{};
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        v[i] = valueTexts[i].toNumber();
    return v;
}

// Fills ValueTexts 1..512 from the samples in the given text form and appends them to the list.
template <typename Form> QStringList refillValueTexts(Stores& stores, Form form)
{
    QStringList texts;
    texts.reserve(kEntries);
    for (int i = 1; i <= kEntries; ++i) {
        const DynamicValue sample = stores.AcquiredSamples[i] * DynamicValue(1.0);
        stores.ValueTexts[i] = DynamicValue(form(sample.toNumber()));
        texts.append(stores.ValueTexts[i].text());
    }
    return texts;
}

Outcome writeValueTexts(EntryFile& file, const Stores& stores, EntryDisplay& display)
{
    for (int i = 1; i <= kEntries; ++i)
        file.WriteEntry(display, i, stores.ValueTexts[i].text());
    return file.close();
}

// "MUTE" and "IN-DATA": the same steps on another file and walk length.
Outcome gridWalkAndTrace(const DataDir& dir, const QString& name, int last, const Stores& stores, EntryDisplay& display,
                         plot::Surface& surface)
{
    plot::DrawGrid(surface);
    if (auto walked = ShowAndWalk(dir, name, last, stores, display); !walked.ok())
        return walked;
    plot::DrawValueListTrace(surface, numbers(stores.ValueTexts));
    return Outcome::Done();
}

} // namespace

Outcome ShowAndWalk(const DataDir& dir, const QString& name, int last, const Stores& stores, EntryDisplay& display)
{
    if (auto shown = ShowFileText(display, dir, name); !shown.ok())
        return shown;
    ShowEntries(display, last, stores.ValueTexts);
    return Outcome::Done();
}

Outcome Save(const DataDir& dir, Stores& stores, EntryDisplay& display, ValueList& list)
{
    EntryFile index(dir, QStringLiteral("index.dat"));
    if (auto opened = index.open(); !opened.ok())
        return opened;
    // The list gets all 512 texts in one batch: appending one by one would cost
    // a model update per entry on a list that may hold a hundred thousand.
    list.append(refillValueTexts(stores, values::wholeText));
    const Outcome indexWritten = writeValueTexts(index, stores, display);
    list.selectFirst();
    if (!indexWritten.ok())
        return indexWritten;

    EntryFile channel2(dir, QStringLiteral("indexCH2.dat"));
    if (auto opened = channel2.open(); !opened.ok())
        return opened.afterReplacing({QStringLiteral("index.dat")});
    return writeValueTexts(channel2, stores, display).afterReplacing({QStringLiteral("index.dat")});
}

Outcome Open(const DataDir& dir, const Stores& stores, EntryDisplay& display)
{
    if (auto walked = ShowAndWalk(dir, QStringLiteral("index.dat"), kEntries, stores, display); !walked.ok())
        return walked;
    return ShowFileText(display, dir, QStringLiteral("indexCh2.dat"));
}

Outcome Mute(const DataDir& dir, const Stores& stores, EntryDisplay& display, plot::Surface& surface)
{
    return gridWalkAndTrace(dir, QStringLiteral("index.dat"), kEntries, stores, display, surface);
}

Outcome Clear(const DataDir& dir, EntryDisplay& display, plot::Surface& surface)
{
    plot::DrawGrid(surface);
    return ShowFileText(display, dir, QStringLiteral("indexCh2.dat"));
}

Outcome InData(const DataDir& dir, const Stores& stores, EntryDisplay& display, plot::Surface& surface)
{
    return gridWalkAndTrace(dir, QStringLiteral("indexCH2.dat"), kEntries / 2, stores, display, surface);
}

void ListEdit(Stores& stores, ValueList& list)
{
    list.append(refillValueTexts(stores, values::thousandthsText));
    list.selectFirst();
}

} // namespace files
