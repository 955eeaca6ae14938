// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/axes.h"

#include <QCategoryAxis>
#include <QCoreApplication>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis {

Translator WindowTranslator()
{
    return Translator([](const char* context, const char* source) {
        return QCoreApplication::translate(context, source).toStdString();
    });
}

int TickTarget(double pixels)
{
    // A label of up to six characters and the room between two of them.
    constexpr double kPixelsATick = 70;
    return std::clamp(static_cast<int>(pixels / kPixelsATick), 2, 12);
}

void LabelAxis(QCategoryAxis* shown, const Axis& axis, const QString& point)
{
    // Only on a change of range or unit: each change lays the chart out again.
    const QStringList old = shown->categoriesLabels();
    QStringList labels;
    for (int i = 0; i < axis.ticks.count; ++i)
        labels << QString::fromStdString(TickLabel(axis.ticks, i, point.toStdString()));
    if (labels == old && shown->startValue() == shown->min())
        return;
    for (const QString& label : old)
        shown->remove(label);
    shown->setStartValue(shown->min());
    for (int i = 0; i < axis.ticks.count; ++i)
        shown->append(labels[i], axis.ticks.at(i) * axis.perUnit);
}

void TickValues(QValueAxis* shown, int target)
{
    const Ticks ticks = NiceTicks(shown->min(), shown->max(), target);
    if (ticks.count == 0)
        return;
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(ticks.step) + 1e-9)));
    if (shown->tickType() != QValueAxis::TicksDynamic)
        shown->setTickType(QValueAxis::TicksDynamic);
    if (shown->tickAnchor() != ticks.first)
        shown->setTickAnchor(ticks.first);
    if (shown->tickInterval() != ticks.step)
        shown->setTickInterval(ticks.step);
    const QString format = QStringLiteral("%.%1f").arg(decimals);
    if (shown->labelFormat() != format)
        shown->setLabelFormat(format);
}

QString AxisTitle(const QString& quantity, const Unit& unit)
{
    return QCoreApplication::translate("analysis::AnalysisWindow", "%1 (%2)")
        .arg(quantity, QString::fromStdString(UnitText(unit.name, WindowTranslator())));
}

} // namespace analysis
