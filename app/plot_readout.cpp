// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/plot_readout.h"

#include "plot/scale.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace app {

QString ReadoutText(double x, double y, const values::Stores& stores, bool spectrumShown)
{
    if (x < 0 || x > plot::kRight || y < plot::kTop || y > plot::kBottom)
        return QString();
    QStringList lines;
    // Point i of the acquisition trace is at x = i, for i = 1..513.
    const long i = std::lround(x);
    if (i >= 1 && i <= values::kSamples) {
        const values::DynamicValue& v = stores.AcquiredSamples[i];
        lines << QCoreApplication::translate("app", "sample %1: %2")
                     .arg(QString::number(i), v.isEmpty() ? QCoreApplication::translate("app", "none yet") : v.text());
    }
    lines << QCoreApplication::translate("app", "level at the pointer: %1")
                 .arg(values::doubleText(std::round((plot::kBottom - y) * 10) / 10));
    const long k = std::lround(x / plot::kBinStep);
    if (spectrumShown && k >= 1 && k <= values::kBins)
        lines << QCoreApplication::translate("app", "bin %1: magnitude %2")
                     .arg(k)
                     .arg(values::doubleText(stores.Magnitude[k]));
    return lines.join(QLatin1Char('\n'));
}

} // namespace app
