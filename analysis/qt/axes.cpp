// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/axes.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QTextDocumentFragment>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace analysis {

Translator WindowTranslator()
{
    return Translator([](const char* context, const char* source) {
        return QCoreApplication::translate(context, source).toStdString();
    });
}

std::string WindowDecimalPoint()
{
    return QLocale().decimalPoint().toStdString();
}

int TickTarget(double pixels, bool upright)
{
    // Across, a label of up to six characters and the room between two of
    // them; up, a line of text and the room between two: at 70 pixels a tick a
    // trace of 170 pixels had one label of a range of 5 V.
    const double pixelsATick = upright ? 40 : 70;
    return std::clamp(static_cast<int>(pixels / pixelsATick), 2, 12);
}

namespace {

// The labels an axis shows, lowest on the axis first, as a category axis takes
// them (a negative gain turns the ticks round); only those within its range.
std::vector<std::pair<double, QString>> placedLabels(const QCategoryAxis* shown, const Axis& axis, const QString& point)
{
    const double slack = 1e-9 * (shown->max() - shown->min());
    std::vector<std::pair<double, QString>> placed;
    for (int i = 0; i < axis.ticks.count; ++i)
        if (const double at = axis.at(i); at >= shown->min() - slack && at <= shown->max() + slack)
            placed.emplace_back(at, QString::fromStdString(TickLabel(axis.ticks, i, point.toStdString())));
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return placed;
}

bool sameLabels(QCategoryAxis* shown, const std::vector<std::pair<double, QString>>& placed)
{
    const QStringList old = shown->categoriesLabels();
    if (old.size() != static_cast<qsizetype>(placed.size()) || shown->startValue() != shown->min())
        return false;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (old[static_cast<qsizetype>(i)] != placed[i].second ||
            shown->endValue(old[static_cast<qsizetype>(i)]) != placed[i].first)
            return false;
    return true;
}

} // namespace

void LabelAxis(QCategoryAxis* shown, const Axis& axis, const QString& point)
{
    // Only on a change of range, unit or place: each change lays the chart out again.
    const std::vector<std::pair<double, QString>> placed = placedLabels(shown, axis, point);
    if (sameLabels(shown, placed))
        return;
    for (const QString& label : shown->categoriesLabels())
        shown->remove(label);
    shown->setStartValue(shown->min());
    for (const auto& [at, label] : placed)
        shown->append(label, at);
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

QString AxisTitle(const QString& quantity, std::string_view unit)
{
    return QCoreApplication::translate("analysis::AnalysisWindow", "%1 (%2)")
        .arg(quantity, QString::fromStdString(UnitText(unit, WindowTranslator())));
}

void Retitle(QAbstractAxis* axis, const QString& title)
{
    if (const QString escaped = title.toHtmlEscaped(); axis->titleText() != escaped)
        axis->setTitleText(escaped);
}

void KeepUprightTitleWhole(QChartView* view, const QAbstractAxis* upright, int least)
{
    // What the chart takes round its plot (the labels and title of the axis
    // across, the margins), as a constant: measured from the plot laid out,
    // it moved with the layout, and a frame laid the window out again.
    const QFontMetrics labels(view->chart()->axes(Qt::Horizontal).value(0, nullptr)
                                  ? view->chart()->axes(Qt::Horizontal).front()->labelsFont()
                                  : view->font());
    const int around = 2 * labels.height() + 2 * QFontMetrics(upright->titleFont()).height() + 8;
    constexpr int kTitlePadding = 10;
    const QString title = QTextDocumentFragment::fromHtml(upright->titleText()).toPlainText();
    const int along = QFontMetrics(upright->titleFont()).horizontalAdvance(title) + kTitlePadding;
    if (const int height = std::max(least, along + around); height != view->minimumHeight())
        view->setMinimumHeight(height);
}

} // namespace analysis
