// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGraphicsItem>
#include <QPen>

#include <vector>

class QChart;
class QValueAxis;

namespace analysis {

// A line through points given in a chart's axis values, drawn straight onto the
// plot area. A QLineSeries strokes its whole path for mouse hit-testing on every
// change, which was most of the cost of showing a frame; nothing here is picked
// with the mouse. A NaN y breaks the line (a missing sample). New points repaint
// where the line was and where it goes, not the whole plot area: a trace that
// spans half the height leaves the grid, the cursors and the ticks beyond it be.
class PolylineItem : public QGraphicsItem {
public:
    PolylineItem(QChart* chart, QValueAxis* x, QValueAxis* y, const QPen& pen);

    void setPoints(std::vector<QPointF> points);
    const std::vector<QPointF>& points() const { return points_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void plotAreaChanged(const QRectF& area);
    // Where the points fall on the plot area with the axes as they are; false
    // when the axes or the area give no place.
    bool mapping(QPointF& origin, QPointF& scale) const;
    // The area the line's pixels may cover, with room for the pen; empty with no point.
    QRectF reach() const;

    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    QPen pen_;
    QRectF area_;
    std::vector<QPointF> points_;
    QPolygonF run_; // kept between paints: no allocation a frame
    QRectF drawn_; // the reach of the line as last painted
};

} // namespace analysis
