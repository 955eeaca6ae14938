// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/polyline_item.h"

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
    update();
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

void PolylineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double xSpan = x_->max() - x_->min();
    const double ySpan = y_->max() - y_->min();
    if (points_.empty() || xSpan <= 0 || ySpan <= 0 || area_.isEmpty())
        return;
    const double sx = area_.width() / xSpan;
    const double sy = area_.height() / ySpan;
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
        run_.append(QPointF(area_.left() + (p.x() - x_->min()) * sx, area_.bottom() - (p.y() - y_->min()) * sy));
    }
    flush();
    painter->restore();
}

} // namespace analysis
