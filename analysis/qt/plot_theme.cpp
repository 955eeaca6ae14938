// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/plot_theme.h"

#include <QAbstractAxis>
#include <QChart>
#include <QWidget>

namespace analysis {

QColor Rgb(std::uint32_t rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
}

const PlotColours& PlotColoursOn(const QWidget* widget)
{
    return PlotColoursFor(IsDark(widget->palette().color(QPalette::Base).rgb() & 0xFFFFFFu));
}

void ThemeAxes(QChart* chart, const PlotColours& colours)
{
    if (!colours.dark)
        return; // the chart's own theme is a light one
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsBrush(Rgb(colours.text));
        axis->setTitleBrush(Rgb(colours.text));
        axis->setGridLineColor(Rgb(colours.grid));
        axis->setMinorGridLineColor(Rgb(colours.grid));
        axis->setLinePenColor(Rgb(colours.axisLine));
    }
}

} // namespace analysis
