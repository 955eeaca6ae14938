// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/polyline_item.h"

#include <QChart>
#include <QPainter>
#include <QValueAxis>

#include <cmath>

namespace analysis {

PolylineItem::PolylineItem(QChart* chart, QValueAxis* x, QValueAxis* y, const QPen& pen)
    : QGraphicsItem(chart),
      x_(x),
      y_(y),
      pen_(pen),
      area_(chart->plotArea())
{
    // Above the grid, below the cursors and markers drawn as series.
    setZValue(chart->zValue());
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [this](const QRectF& area) { plotAreaChanged(area); });
    for (QValueAxis* axis : {x, y})
        QObject::connect(axis, &QValueAxis::rangeChanged, chart, [this] { update(); });
}

void PolylineItem::setPoints(std::vector<QPointF> points)
{
    points_ = std::move(points);
    update(drawn_.united(reach()));
}

void PolylineItem::plotAreaChanged(const QRectF& area)
{
    prepareGeometryChange();
    area_ = area;
}

QRectF PolylineItem::boundingRect() const
{
    return area_;
}

bool PolylineItem::mapping(QPointF& origin, QPointF& scale) const
{
    const double xSpan = x_->max() - x_->min();
    const double ySpan = y_->max() - y_->min();
    if (xSpan <= 0 || ySpan <= 0 || area_.isEmpty())
        return false;
    scale = QPointF(area_.width() / xSpan, -area_.height() / ySpan);
    origin = QPointF(area_.left() - x_->min() * scale.x(), area_.bottom() - y_->min() * scale.y());
    return true;
}

QRectF PolylineItem::reach() const
{
    QPointF origin, scale;
    if (!mapping(origin, scale))
        return {};
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (const QPointF& p : points_) {
        if (std::isnan(p.y()))
            continue;
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    if (left > right)
        return {};
    // Two pixels round the points: the pen's pixel and its rounding, either way.
    const double room = 2 + pen_.widthF();
    return QRectF(QPointF(origin.x() + left * scale.x(), origin.y() + bottom * scale.y()),
                  QPointF(origin.x() + right * scale.x(), origin.y() + top * scale.y()))
        .adjusted(-room, -room, room, room);
}

void PolylineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    drawn_ = reach();
    QPointF origin, scale;
    if (points_.empty() || !mapping(origin, scale))
        return;
    painter->save();
    painter->setClipRect(area_);
    painter->setPen(pen_);
    auto flush = [&] {
        if (run_.size() > 1)
            painter->drawPolyline(run_);
        else if (run_.size() == 1)
            painter->drawPoint(run_.front());
        run_.clear();
    };
    for (const QPointF& p : points_) {
        if (std::isnan(p.y())) {
            flush();
            continue;
        }
        run_.append(
            QPointF(area_.left() + (p.x() - x_->min()) * scale.x(), area_.bottom() + (p.y() - y_->min()) * scale.y()));
    }
    flush();
    painter->restore();
}

} // namespace analysis
