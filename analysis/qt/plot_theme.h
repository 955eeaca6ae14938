// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/plot_colours.h"

#include <QColor>

class QChart;
class QWidget;

namespace analysis {

QColor Rgb(std::uint32_t rgb);
// The plot colours for the background the widget is drawn on (its palette's base).
const PlotColours& PlotColoursOn(const QWidget* widget);
// The chart's axes (labels, titles, grid and lines) in the colours given, on a dark background.
void ThemeAxes(QChart* chart, const PlotColours& colours);

} // namespace analysis
