// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/chart_view.h"

#include "analysis/qt/plot_theme.h"
#include "analysis/zoom.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <tuple>

namespace analysis {

TraceView::TraceView(QWidget* parent)
    : QChartView(new QChart, parent),
      x_(new QCategoryAxis),
      y_(new QCategoryAxis)
{
    QChart* c = chart();
    c->legend()->hide();
    c->setMargins(QMargins(4, 4, 4, 4));
    // Drawn in samples and counts, labelled in what the window says (times once
    // a rate is set, values in the calibration's unit).
    static_cast<QCategoryAxis*>(x_)->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    static_cast<QCategoryAxis*>(y_)->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    const PlotColours& colours = PlotColoursOn(this);
    ThemeAxes(c, colours);
    for (int i = 0; i < 2; ++i) {
        for (auto* lines : {&vLines_, &hLines_}) {
            auto* s = new QLineSeries;
            s->setPen(QPen(Rgb(colours.cursors[static_cast<std::size_t>(i)]), 1, Qt::DashLine));
            c->addSeries(s);
            s->attachAxis(x_);
            s->attachAxis(y_);
            (*lines)[static_cast<std::size_t>(i)] = s;
        }
    }
    trace_ = new PolylineItem(c, x_, y_, QPen(Rgb(colours.trace), 1));
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing, false);
    connect(x_, &QValueAxis::rangeChanged, this, [this] { placeCursors(); });
    connect(y_, &QValueAxis::rangeChanged, this, [this] { placeCursors(); });
    showAll();
}

void TraceView::setFullRange(double x0, double x1, double y0, double y1)
{
    full_ = QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

void TraceView::showAll()
{
    x_->setRange(full_.left(), full_.right());
    y_->setRange(full_.top(), full_.bottom());
}

void TraceView::zoomTime(double from, double to)
{
    beforeZoom_ = QRectF(QPointF(x_->min(), y_->min()), QPointF(x_->max(), y_->max()));
    x_->setRange(from, to);
    y_->setRange(full_.top(), full_.bottom());
}

void TraceView::zoomBack()
{
    if (!beforeZoom_)
        return;
    x_->setRange(beforeZoom_->left(), beforeZoom_->right());
    y_->setRange(beforeZoom_->top(), beforeZoom_->bottom());
    beforeZoom_.reset();
}

void TraceView::placeCursors()
{
    for (int i = 0; i < 2; ++i) {
        vLines_[static_cast<std::size_t>(i)]->replace({QPointF(vx_[static_cast<std::size_t>(i)], y_->min()),
                                                       QPointF(vx_[static_cast<std::size_t>(i)], y_->max())});
        hLines_[static_cast<std::size_t>(i)]->replace({QPointF(x_->min(), hy_[static_cast<std::size_t>(i)]),
                                                       QPointF(x_->max(), hy_[static_cast<std::size_t>(i)])});
    }
}

void TraceView::setCursorX(int i, double x)
{
    vx_[static_cast<std::size_t>(i)] = x;
    placeCursors();
    emit cursorsMoved();
}

void TraceView::setCursorY(int i, double y)
{
    hy_[static_cast<std::size_t>(i)] = y;
    placeCursors();
    emit cursorsMoved();
}

// The cursor within 5 px of the pointer, if any.
int TraceView::nearCursor(const QPointF& at, bool& vertical) const
{
    for (int i = 0; i < 2; ++i) {
        const QPointF v = chart()->mapToPosition(QPointF(vx_[static_cast<std::size_t>(i)], 0), vLines_[0]);
        if (std::abs(v.x() - at.x()) <= 5) {
            vertical = true;
            return i;
        }
        const QPointF h = chart()->mapToPosition(QPointF(0, hy_[static_cast<std::size_t>(i)]), vLines_[0]);
        if (std::abs(h.y() - at.y()) <= 5) {
            vertical = false;
            return i;
        }
    }
    return -1;
}

void TraceView::wheelEvent(QWheelEvent* event)
{
    const QPointF at = chart()->mapToValue(event->position(), vLines_[0]);
    const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
    const Qt::KeyboardModifiers held = event->modifiers();
    const WheelZoom zooms = WheelZoomFor(held & Qt::ControlModifier, held & Qt::ShiftModifier);
    for (auto [axis, value, on] : {std::tuple{x_, at.x(), zooms.time}, std::tuple{y_, at.y(), zooms.value}}) {
        if (!on)
            continue;
        const AxisSpan span = ZoomedAround({axis->min(), axis->max()}, value, factor);
        axis->setRange(span.min, span.max);
    }
    event->accept();
}

void TraceView::mousePressEvent(QMouseEvent* event)
{
    const QPointF value = chart()->mapToValue(event->position(), vLines_[0]);
    if (event->button() == Qt::LeftButton && event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (event->modifiers() & Qt::ControlModifier)
            setCursorX(std::abs(vx_[0] - value.x()) <= std::abs(vx_[1] - value.x()) ? 0 : 1, value.x());
        else
            setCursorY(std::abs(hy_[0] - value.y()) <= std::abs(hy_[1] - value.y()) ? 0 : 1, value.y());
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && (dragging_ = nearCursor(event->position(), draggingVertical_)) >= 0) {
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        panning_ = true;
        panFrom_ = pressedAt_ = event->position();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TraceView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ >= 0) {
        const QPointF value = chart()->mapToValue(event->position(), vLines_[0]);
        if (draggingVertical_)
            setCursorX(dragging_, value.x());
        else
            setCursorY(dragging_, value.y());
        return;
    }
    if (panning_) {
        const QPointF d = event->position() - panFrom_;
        chart()->scroll(-d.x(), d.y());
        panFrom_ = event->position();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void TraceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ >= 0 || panning_) {
        const bool clicked = panning_ && event->button() == Qt::RightButton &&
            (event->position() - pressedAt_).manhattanLength() < QApplication::startDragDistance();
        dragging_ = -1;
        panning_ = false;
        if (clicked)
            emit menuAsked(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::RightButton)
        return; // no zoom-out on a right click: the right button pans
    QChartView::mouseReleaseEvent(event);
}

void TraceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    showAll();
    event->accept();
}

namespace {

// The grid, the ticks and the axis lines stay where they are while each frame
// redraws the plot area over them: each is kept as a picture of itself, drawn
// again only when the axes move. (Not the axes' texts: kept as pictures, their
// smoothed edges blend a shade differently.)
void keepLinesAsPictures(QGraphicsScene* scene)
{
    for (QGraphicsItem* item : scene->items())
        if (item->type() == QGraphicsLineItem::Type)
            item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

} // namespace

// The chart's own background is a rounded, shadowed item filled anew each
// time, and a grid line with a pen wider than 0 strokes its outline whenever
// the scene asks its bounds; a plain background and 0-width (one pixel) lines
// look the same and cost a fraction. The view fills that background itself,
// once: a copy of it kept aside would be read back on every frame, and a fill
// of the widget's own underneath would be painted over at once.
void KeepRepaintsCheap(QChartView* view)
{
    QChart* chart = view->chart();
    chart->setBackgroundVisible(false);
    view->setBackgroundBrush(view->palette().base());
    view->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QAbstractAxis* axis : chart->axes()) {
        for (auto [get, set] : {std::pair{&QAbstractAxis::gridLinePen, &QAbstractAxis::setGridLinePen},
                                {&QAbstractAxis::minorGridLinePen, &QAbstractAxis::setMinorGridLinePen},
                                {&QAbstractAxis::linePen, &QAbstractAxis::setLinePen}}) {
            QPen pen = (axis->*get)();
            pen.setWidth(0);
            (axis->*set)(pen);
        }
    }
    // Nearly every item of a chart stays put; the few that change each frame
    // would keep the scene's index of positions busy for nothing.
    view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The chart makes its axes' lines when it is laid out, after this.
    QObject::connect(
        view->chart(), &QChart::plotAreaChanged, view, [view] { keepLinesAsPictures(view->scene()); },
        Qt::QueuedConnection);
}

} // namespace analysis

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_chart_view.cpp"
