// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/trace_panel.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/chart_view.h"
#include "analysis/qt/controls.h"
#include "analysis/qt/density_item.h"
#include "analysis/qt/plot_theme.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/statistics_panel.h"
#include "analysis/qt/steady_label.h"
#include "analysis/qt/trigger_markers.h"
#include "analysis/unit_texts.h"
#include "values/record.h"

#include <QCategoryAxis>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

// The readings' names and units as the window shows them; Ctrl+C copies them
// as they are, in English, for the programs that read them.
[[maybe_unused]] constexpr const char* kShownWords[] = {
    QT_TRANSLATE_NOOP("analysis::Readings", "min"),        QT_TRANSLATE_NOOP("analysis::Readings", "max"),
    QT_TRANSLATE_NOOP("analysis::Readings", "mean"),       QT_TRANSLATE_NOOP("analysis::Readings", "peak-to-peak"),
    QT_TRANSLATE_NOOP("analysis::Readings", "RMS"),        QT_TRANSLATE_NOOP("analysis::Readings", "AC RMS"),
    QT_TRANSLATE_NOOP("analysis::Readings", "period"),     QT_TRANSLATE_NOOP("analysis::Readings", "frequency"),
    QT_TRANSLATE_NOOP("analysis::Readings", "duty cycle"), QT_TRANSLATE_NOOP("analysis::Readings", "missing"),
    QT_TRANSLATE_NOOP("analysis::Readings", "counts"),     QT_TRANSLATE_NOOP("analysis::Readings", "samples"),
    QT_TRANSLATE_NOOP("analysis::Readings", "1/sample"),   QT_TRANSLATE_NOOP("analysis::Readings", "s"),
    QT_TRANSLATE_NOOP("analysis::Readings", "ms"),         QT_TRANSLATE_NOOP("analysis::Readings", "Hz"),
    QT_TRANSLATE_NOOP("analysis::Readings", "bin"),
};

QString shown(const std::string& word)
{
    return QCoreApplication::translate("analysis::Readings", word.c_str());
}

// Sample i of a line; a missing sample (below 0) breaks the line.
QPointF linePoint(std::size_t i, double value)
{
    return QPointF(static_cast<double>(i), value >= 0 ? value : std::nan(""));
}

// A frame's samples as a line's points.
std::vector<QPointF> linePoints(std::span<const std::int16_t> samples)
{
    std::vector<QPointF> points(samples.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = linePoint(i, samples[i]);
    return points;
}

} // namespace

TracePanel::TracePanel(const Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    sides_ = new QHBoxLayout(this);
    sides_->setContentsMargins(0, 0, 0, 0);
    sides_->setSpacing(kGap); // the style's own is -1 to ask for: the least heights reckon with this one
    auto* traceColumn = traceColumn_ = new QVBoxLayout;
    traceColumn->setSpacing(kGap);
    trace_ = new TraceView;
    trace_->setObjectName(QStringLiteral("Trace"));
    trace_->setMinimumSize(kLeastTraceWidth, kLeastTraceHeight);
    trace_->setFullRange(0, values::kSamples - 1, 0, 255);
    trace_->showAll();
    trace_->setToolTip(tr("Wheel: zoom. Drag: zoom into a rectangle. Right drag: pan. Double-click: all.\n"
                          "Drag a cursor to move it; Ctrl+click and Shift+click bring one here."));
    KeepRepaintsCheap(trace_);
    markers_ = new TriggerMarkers(trace_);
    connect(markers_, &TriggerMarkers::levelDragged, this, &TracePanel::levelDragged);
    // The ticks follow the zoom and the room the plot has.
    connect(trace_->xAxis(), &QValueAxis::rangeChanged, this, [this] { labelAxes(); });
    connect(trace_->yAxis(), &QValueAxis::rangeChanged, this, [this] { labelAxes(); });
    connect(
        trace_->chart(), &QChart::plotAreaChanged, this, [this] { labelAxes(); }, Qt::QueuedConnection);
    traceColumn->addWidget(trace_);
    // Two lines, across and up, each wrapped where the column is narrower than it.
    SteadyLabel* cursorLine = SteadyLine(cursorText_, "CursorText");
    cursorLine->wrapLines();
    traceColumn->addWidget(cursorLine);
    sides_->addLayout(traceColumn, 1);
    sides_->addLayout(tableColumn_ = buildTable());
    for (int i = 0; i < tableColumn_->count(); ++i)
        tableParts_.push_back(tableColumn_->itemAt(i)->widget());
    buildOverlayItems();
    connect(trace_, &TraceView::cursorsMoved, this, [this] { showCursors(); });
}

// The table and the line under it, as narrow as they can be (wherever they stand now).
int TracePanel::tableWidth() const
{
    int width = 0;
    for (const QWidget* part : tableParts_)
        width = std::max(width, part->minimumSizeHint().expandedTo(part->minimumSize()).width());
    return width;
}

bool TracePanel::besideFits(int width) const
{
    return width >= kLeastTraceWidth + sides_->spacing() + tableWidth();
}

// The table and the line under it, as low as they can be one over the other.
int TracePanel::tableHeight() const
{
    int height = 0;
    for (const QWidget* part : tableParts_)
        height += part->minimumSizeHint().expandedTo(part->minimumSize()).height() + traceColumn_->spacing();
    return height - traceColumn_->spacing();
}

int TracePanel::leastHeightAt(int width) const
{
    const int now = QWidget::minimumSizeHint().height();
    if (besideFits(width) == tableBeside_)
        return now;
    const int under = tableHeight() + traceColumn_->spacing();
    return tableBeside_ ? now + under : std::max(now - under, tableHeight());
}

// As narrow as the trace can be: the table goes under it where the two do not
// stand side by side.
QSize TracePanel::minimumSizeHint() const
{
    return {std::max(kLeastTraceWidth, tableWidth()), QWidget::minimumSizeHint().height()};
}

// Beside or under from the width alone, and only when that changes: what a
// frame says never lays the panel out again. Under it, the table is in the
// trace's own column: a column in a column was as low as it would like to be
// at the least, and the two were squeezed over each other.
void TracePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (const bool beside = besideFits(width()); beside != tableBeside_) {
        tableBeside_ = beside;
        for (QWidget* part : tableParts_) {
            (beside ? traceColumn_ : tableColumn_)->removeWidget(part);
            (beside ? tableColumn_ : traceColumn_)->addWidget(part, part == tableParts_.front() ? 1 : 0);
        }
        updateGeometry();
    }
}

QVBoxLayout* TracePanel::buildTable()
{
    table_ = new QTableWidget(10, 2);
    table_->setObjectName(QStringLiteral("Measurements"));
    table_->setHorizontalHeaderLabels({tr("value"), tr("unit")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Two rows of it at the least, under its header.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             2 * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());
    // A fixed width for the values: sizing the column to its contents measured
    // every cell again on each frame.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table_->setColumnWidth(0, table_->fontMetrics().horizontalAdvance(QStringLiteral("000000.000")) + 12);
    table_->setToolTip(tr("Ctrl+C copies the measurements: name, value and unit a line"));
    // The statistics on a tab of their own: beside the measurements, they would take the trace's width.
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("MeasurementTabs"));
    tabs->setDocumentMode(true);
    // The least width is the tabs', so that their frame costs the trace none.
    tabs->setMinimumWidth(300);
    tabs->addTab(table_, tr("Measurements"));
    statistics_ = new StatisticsPanel(bench_);
    tabs->addTab(statistics_, tr("Statistics"));
    auto* tableColumn = new QVBoxLayout;
    tableColumn->setSpacing(kGap);
    tableColumn->addWidget(tabs, 1);
    // In a unit of many characters the line is longer than the table is wide.
    SteadyLabel* difference = SteadyLine(differenceText_, "ReferenceDifference", 300);
    difference->wrapLines();
    tableColumn->addWidget(difference);
    return tableColumn;
}

// Under the live trace, in this order from the back: the persistence, the reference.
void TracePanel::buildOverlayItems()
{
    QChart* chart = trace_->chart();
    density_ = new DensityItem(chart, trace_->xAxis(), trace_->yAxis());
    referenceLine_ =
        new PolylineItem(chart, trace_->xAxis(), trace_->yAxis(), QPen(Rgb(PlotColoursOn(this).reference), 1));
    density_->setZValue(trace_->trace()->zValue() - 0.2);
    referenceLine_->setZValue(trace_->trace()->zValue() - 0.1);
}

QString TracePanel::differenceText() const
{
    return differenceText_->text();
}

void TracePanel::show(Changes c)
{
    statistics_->show(c);
    if (c.touch(Changes::kTrigger))
        markers_->setTrigger(bench_.viewer().triggerSettings());
    // The cursors' line says where they are, never what the frame holds.
    if (c.touch(Changes::kRate | Changes::kCalibration)) {
        labelAxes();
        showCursors();
    }
    if (c.touch(Changes::kReference)) {
        const auto& reference = bench_.overlays().reference();
        referenceLine_->setPoints(reference ? linePoints(reference->frame.samples) : std::vector<QPointF>{});
    }
    if (c.touch(Changes::kShown | Changes::kSpectrum | Changes::kRate | Changes::kCalibration)) {
        drawTrace();
        fillTable();
        drawViews();
    } else if (c.touch(Changes::kPersistence | Changes::kReference)) {
        drawViews();
    }
}

// Time in s, ms or µs once the rate is known, else samples; values in the
// calibration's unit (counts without one); both on 1-2-5 steps.
void TracePanel::labelAxes()
{
    const Viewer& viewer = bench_.viewer();
    const QRectF area = trace_->chart()->plotArea();
    const QString point = QLocale().decimalPoint();
    auto* x = static_cast<QCategoryAxis*>(trace_->xAxis());
    const Axis across = TimeAxis(x->min(), x->max(), viewer.sampleRate(), TickTarget(area.width()));
    LabelAxis(x, across, point);
    Retitle(x, viewer.sampleRate() > 0 ? AxisTitle(tr("time"), across.unit.name) : tr("sample"));
    auto* y = static_cast<QCategoryAxis*>(trace_->yAxis());
    LabelAxis(y, LevelAxis(y->min(), y->max(), viewer.calibration(), TickTarget(area.height(), true)), point);
    Retitle(y, AxisTitle(tr("value"), viewer.calibration().unit));
}

void TracePanel::drawTrace()
{
    const Viewer& viewer = bench_.viewer();
    const std::vector<std::int16_t>& drawn = viewer.drawn();
    std::vector<QPointF> points(drawn.size());
    // A mean is drawn as it is, between the counts.
    const std::vector<double>* mean = viewer.averaged() ? &viewer.average() : nullptr;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        points[i] = linePoint(i, mean && i < mean->size() ? (*mean)[i] : drawn[i]);
    trace_->trace()->setPoints(std::move(points));
}

void TracePanel::fillTable()
{
    const Viewer& viewer = bench_.viewer();
    const Measurements& measured = viewer.measurements();
    // The locale's decimal mark on screen; what is copied keeps ".".
    const std::vector<Reading> readings = viewer.readings({WindowDecimalPoint(), true});
    // The items stay; only what changed is set (each new item would lay the table out again).
    for (int r = 0; r < static_cast<int>(readings.size()) && r < table_->rowCount(); ++r) {
        const Reading& reading = readings[static_cast<std::size_t>(r)];
        if (!table_->verticalHeaderItem(r))
            table_->setVerticalHeaderItem(r, new QTableWidgetItem(shown(reading.name)));
        for (int c : {0, 1})
            if (!table_->item(r, c)) {
                table_->setItem(r, c, new QTableWidgetItem);
                table_->item(r, c)->setTextAlignment(c == 0 ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
            }
        const QString value = viewer.haveFrame() ? QString::fromStdString(reading.value) : QStringLiteral("-");
        if (table_->item(r, 0)->text() != value)
            table_->item(r, 0)->setText(value);
        const QBrush colour = !measured.valid && reading.name != "missing" ? QBrush(Qt::gray) : QBrush();
        if (table_->item(r, 0)->foreground() != colour)
            table_->item(r, 0)->setForeground(colour);
        if (table_->item(r, 1)->text() != shown(reading.unit))
            table_->item(r, 1)->setText(shown(reading.unit));
    }
    table_->setToolTip(
        measured.valid || !viewer.haveFrame() ? tr("Ctrl+C copies the measurements: name, value and unit a line")
            : measured.missing > 0
            ? tr("%1 samples of this frame are missing: its measurements are not valid").arg(measured.missing)
            : tr("The answer of this frame was out of step, so it may hold part of another: its measurements are not "
                 "valid"));
}

void TracePanel::showCursors()
{
    const Viewer& viewer = bench_.viewer();
    const Cursors cursors{trace_->cursorX(0), trace_->cursorX(1), trace_->cursorY(0), trace_->cursorY(1)};
    Say(cursorText_,
        QString::fromStdString(
            CursorText(cursors, viewer.sampleRate(), viewer.calibration(), WindowDecimalPoint(), WindowTranslator())));
}

// The persistence under the trace, and how far the frame shown is from the reference.
void TracePanel::drawViews()
{
    const Overlays& overlays = bench_.overlays();
    if (overlays.persistenceOn())
        density_->show(overlays.persistence());
    else if (!density_->image().isNull())
        density_->hide();
    const QString line = !overlays.reference()
        ? QString()
        : QString::fromStdString(DifferenceText(overlays.difference(), bench_.viewer().calibration(),
                                                WindowDecimalPoint(), WindowTranslator()));
    Say(differenceText_, line);
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_trace_panel.cpp"
