// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spectrum/outputs.h"

#include "files/entries.h"
#include "plot/traces.h"
#include "values/record.h"

#include <cmath>

namespace spectrum {
namespace {

using panel::Outcome;
using values::kBins;

template <typename TextOf> QStringList binTexts(TextOf textOf)
{
    QStringList texts;
    texts.reserve(kBins);
    for (int n = 1; n <= kBins; ++n)
        texts.append(textOf(n));
    return texts;
}

} // namespace

Outcome WriteResultFile(const files::DataDir& dir, panel::EntryDisplay& display, const QString& name,
                        const QStringList& texts)
{
    files::EntryFile file(dir, name);
    if (auto opened = file.open(); !opened.ok())
        return opened;
    for (int n = 1; n <= kBins; ++n)
        file.WriteEntry(display, n, texts[n - 1]);
    return file.close();
}

void ComputeMagnitude(values::Stores& stores, std::span<const double> re, std::span<const double> im)
{
    for (int n = 1; n <= kBins; ++n) {
        const double scaledRe = re[n] / 64;
        const double scaledIm = im[n] / 64;
        stores.ScaledRe[n] = values::DynamicValue(scaledRe);
        stores.ScaledIm[n] = values::DynamicValue(scaledIm);
        const double r = scaledRe * scaledRe;
        const double s = scaledIm * scaledIm;
        stores.Magnitude[n] = std::sqrt(r + s);
    }
}

Outcome WriteSpectrumOutputs(const files::DataDir& dir, values::Stores& stores, panel::EntryDisplay& display,
                             plot::Surface& surface, std::span<const double> re, std::span<const double> im)
{
    using values::doubleText;
    const QString real = QStringLiteral("indexREX.dat"), imaginary = QStringLiteral("indexIMX.dat");
    if (auto written = WriteResultFile(dir, display, real, binTexts([&](int n) { return doubleText(re[n]); }));
        !written.ok())
        return written;
    if (auto written = WriteResultFile(dir, display, imaginary, binTexts([&](int n) { return doubleText(im[n]); }));
        !written.ok())
        return written.afterReplacing({real});
    ComputeMagnitude(stores, re, im);
    if (auto written = WriteResultFile(dir, display, QStringLiteral("SPEKTR-M.dat"),
                                       binTexts([&](int n) { return doubleText(stores.Magnitude[n]); }));
        !written.ok())
        return written.afterReplacing({real, imaginary});
    plot::DrawSpectrumTrace(surface, stores.Magnitude);
    return Outcome::Done();
}

} // namespace spectrum
