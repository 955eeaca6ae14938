// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"
#include "analysis/trend_axes.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace analysis {

// The bench's trend as a strip chart: the time of day across (frames in the
// order they came when they have no times), the quantity in its unit up, a
// band from each bucket's least to its greatest value with the line of its
// last values through it, broken where frames were not whole (those stretches
// shaded) or none came. Shown while the bench says so. Painted again only
// when the bench says the trend changed as drawn, and never laid out again
// for it; the axes are a picture of their own, made again only when what the
// chart spans moves (TrendFrameOf), and the band is a line a pixel column, so
// that a frame's cost does not grow with the buckets past the pixels. The
// pointer's tooltip says the bucket under it.
class TrendView : public QWidget {
    Q_OBJECT
public:
    explicit TrendView(const Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    QSize sizeHint() const override { return {600, 150}; }
    // Narrow enough never to widen the window.
    QSize minimumSizeHint() const override { return {160, 110}; }

    // Where the values are drawn, in this widget.
    QRect plotRect() const { return area_; }
    // Where bucket i's last value is drawn; none for a gap.
    std::optional<QPointF> placeOf(std::size_t i) const;
    // What the tooltip says at a point of the widget; empty off the buckets.
    QString textAt(QPoint at) const;
    const QString& valueTitle() const { return valueTitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void reframe();
    void retick();
    double xOf(double at) const;
    double yOf(double value) const;
    void paintAxes(QPainter& painter, const QRect& area) const;
    void paintBuckets(QPainter& painter, const QRect& area) const;
    std::optional<std::size_t> bucketAt(QPoint at) const;
    int leftRoom() const;
    QRect placePlot() const;

    const Bench& bench_;
    TrendFrame frame_;
    // What the axes were last drawn for.
    struct Drawn {
        Quantity quantity = Quantity::PeakToPeak;
        double rate = 0;
        Calibration calibration;
        bool timed = true;
        bool operator==(const Drawn&) const = default;
    } drawn_;
    TrendTicks timeTicks_;
    TrendValueAxis valueAxis_;
    QString valueTitle_, timeTitle_;
    QPixmap axes_; // null: to be painted again
    QRect area_; // plotRect(), placed again with the ticks
};

} // namespace analysis
