// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/qt/polyline_item.h"
#include "values/record.h"

#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <array>
#include <optional>

namespace analysis {

// A chart for the frame: wheel zooms round the pointer (with Ctrl or Shift the
// time only), a left drag draws the rectangle to zoom into, a right or middle
// drag pans, a right click asks for the menu, a double-click shows all again. Two vertical and two horizontal cursors:
// drag one to move it, or Ctrl+click (Shift+click) to bring the nearer vertical (horizontal) one there.
class TraceView : public QChartView {
    Q_OBJECT
public:
    explicit TraceView(QWidget* parent = nullptr);

    // Category axes, labelled by whoever says what their samples and counts are (LabelAxis).
    QValueAxis* xAxis() const { return x_; }
    QValueAxis* yAxis() const { return y_; }
    PolylineItem* trace() const { return trace_; }
    // What "show all" shows.
    void setFullRange(double x0, double x1, double y0, double y1);
    void showAll();
    // Samples [from, to] across and all the values up, as autoset shows a
    // wave; zoomBack() puts back what it showed before that.
    void zoomTime(double from, double to);
    void zoomBack();

    double cursorX(int i) const { return vx_[static_cast<std::size_t>(i)]; }
    double cursorY(int i) const { return hy_[static_cast<std::size_t>(i)]; }
    void setCursorX(int i, double x);
    void setCursorY(int i, double y);

signals:
    void cursorsMoved();
    // A right click that did not pan: the plot's menu, at this point of the screen.
    void menuAsked(const QPoint& global);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void placeCursors();
    int nearCursor(const QPointF& at, bool& vertical) const;

    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    PolylineItem* trace_ = nullptr;
    std::array<QLineSeries*, 2> vLines_{}, hLines_{};
    // Apart from the trigger's position (128 unless set), whose mark would hide x1.
    std::array<double, 2> vx_{192, 448}, hy_{64, 192};
    QRectF full_{0, 0, values::kSamples - 1, 255};
    std::optional<QRectF> beforeZoom_;
    int dragging_ = -1;
    bool draggingVertical_ = false;
    bool panning_ = false;
    QPointF panFrom_;
    QPointF pressedAt_; // where the right or middle button went down
};

// A chart that repaints its plot area many times a second, made to do it
// cheaply without looking any different (chart_view.cpp says how).
void KeepRepaintsCheap(QChartView* view);

} // namespace analysis
