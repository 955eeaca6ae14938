#include "commands.h"

#include "grid.h"
#include "traces.h"

#include <array>

namespace files {
namespace {

constexpr int kEntries = 512;

// ValueTexts 0..513 as numbers: the value-list trace reads cell 513, which is always empty.
std::array<double, kEntries + 2> numbers(const DynamicStore& valueTexts)
{
    std::array<double, kEntries + 2> v{};
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        v[i] = valueTexts[i].toNumber();
    return v;
}

// Fills ValueTexts 1..512 from the samples in the given text form and appends them to the list.
template <typename Form>
QStringList refillValueTexts(Stores& stores, Form form)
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

Outcome writeValueTexts(EntryFile& file, const Stores& stores, Panel& panel)
{
    for (int i = 1; i <= kEntries; ++i)
        file.WriteEntry(panel.display, i, stores.ValueTexts[i].text());
    return file.close();
}

// Shows a file, then walks ValueTexts 1..last.
Outcome showAndWalk(const DataDir& dir, const QString& name, int last, const Stores& stores, Panel& panel)
{
    if (auto failed = ShowFileText(panel.display, dir, name))
        return failed;
    ShowEntries(panel.display, last, stores.ValueTexts);
    return std::nullopt;
}

// "MUTE" and "IN-DATA": the same steps on another file and walk length.
Outcome gridWalkAndTrace(const DataDir& dir, const QString& name, int last, const Stores& stores, Panel& panel)
{
    plot::DrawGrid(panel.surface);
    if (auto failed = showAndWalk(dir, name, last, stores, panel))
        return failed;
    const auto values = numbers(stores.ValueTexts);
    plot::DrawValueListTrace(panel.surface, values);
    return std::nullopt;
}

} // namespace

Outcome Save(const DataDir& dir, Stores& stores, Panel& panel)
{
    EntryFile index(dir, QStringLiteral("index.dat"));
    if (auto failed = index.open())
        return failed;
    // The list gets all 512 texts in one batch: appending one by one would cost
    // a model update per entry on a list that may hold a hundred thousand.
    panel.list.append(refillValueTexts(stores, wholeText));
    const Outcome indexWritten = writeValueTexts(index, stores, panel);
    panel.list.selectFirst();
    if (indexWritten)
        return indexWritten;

    EntryFile channel2(dir, QStringLiteral("indexCH2.dat"));
    if (auto failed = channel2.open())
        return failed;
    return writeValueTexts(channel2, stores, panel);
}

Outcome Open(const DataDir& dir, const Stores& stores, Panel& panel)
{
    if (auto failed = showAndWalk(dir, QStringLiteral("index.dat"), kEntries, stores, panel))
        return failed;
    return ShowFileText(panel.display, dir, QStringLiteral("indexCh2.dat"));
}

Outcome Mute(const DataDir& dir, const Stores& stores, Panel& panel)
{
    return gridWalkAndTrace(dir, QStringLiteral("index.dat"), kEntries, stores, panel);
}

Outcome Clear(const DataDir& dir, Panel& panel)
{
    plot::DrawGrid(panel.surface);
    return ShowFileText(panel.display, dir, QStringLiteral("indexCh2.dat"));
}

Outcome InData(const DataDir& dir, const Stores& stores, Panel& panel)
{
    return gridWalkAndTrace(dir, QStringLiteral("indexCH2.dat"), kEntries / 2, stores, panel);
}

void ListEdit(Stores& stores, Panel& panel)
{
    panel.list.append(refillValueTexts(stores, thousandthsText));
    panel.list.selectFirst();
}

} // namespace files
