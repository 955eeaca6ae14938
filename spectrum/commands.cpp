// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spectrum/commands.h"

#include "files/commands.h"
#include "plot/traces.h"
#include "spectrum/outputs.h"
#include "spectrum/transforms.h"

#include <array>

namespace spectrum {
namespace {

using panel::Outcome;
using values::DynamicValue;
using values::kBins;
using values::kEntries;
using values::kMidscale;

// Both commands show their input the same way.
Outcome showInput(const files::DataDir& dir, const values::Stores& stores, panel::EntryDisplay& display)
{
    return files::ShowAndWalk(dir, QStringLiteral("indexCH2.dat"), kEntries, stores, display);
}

QStringList firstHalf(const auto& values)
{
    QStringList texts;
    texts.reserve(kBins);
    for (int n = 1; n <= kBins; ++n)
        texts.append(DynamicValue(values[n]).text());
    return texts;
}

} // namespace

Outcome RunCorrelation(const files::DataDir& dir, values::Stores& stores, panel::EntryDisplay& display,
                       plot::Surface& surface)
{
    if (auto shown = showInput(dir, stores, display); !shown.ok())
        return shown;

    std::array<DynamicValue, kEntries + 1> centred;
    std::array<double, kEntries + 1> values{};
    std::array<double, kEntries + 1> centredNumbers{};
    for (int i = 1; i <= kEntries; ++i) {
        centred[i] = stores.ValueTexts[i] - DynamicValue(std::int16_t{kMidscale});
        values[i] = stores.ValueTexts[i].toNumber();
        centredNumbers[i] = centred[i].toNumber();
    }
    plot::DrawCentredTrace(surface, centredNumbers);
    if (auto written = WriteResultFile(dir, display, QStringLiteral("X.dat"), firstHalf(centred)); !written.ok())
        return written;

    const Spectrum s = Correlate(values);
    return WriteSpectrumOutputs(dir, stores, display, surface, s.re, s.im).afterReplacing({QStringLiteral("X.dat")});
}

Outcome RunFastTransform(const files::DataDir& dir, values::Stores& stores, panel::EntryDisplay& display,
                         plot::Surface& surface)
{
    if (auto shown = showInput(dir, stores, display); !shown.ok())
        return shown;

    std::array<std::int16_t, kEntries + 2> integers{};
    for (int i = 1; i <= kEntries + 1; ++i)
        integers[i] = stores.ValueTexts[i].toInt16();
    const Spectrum s = FastTransform(integers);
    if (auto written = WriteResultFile(dir, display, QStringLiteral("X.dat"), firstHalf(integers)); !written.ok())
        return written;
    return WriteSpectrumOutputs(dir, stores, display, surface, s.re, s.im).afterReplacing({QStringLiteral("X.dat")});
}

} // namespace spectrum
