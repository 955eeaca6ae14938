// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"
#include "analysis/trend_axes.h"

#include <QWidget>

#include <optional>

namespace analysis {

// The bench's trend as a strip chart: the time of day across (frames in the
// order they came when they have no times), the quantity in its unit up, a
// band from each bucket's least to its greatest value with the line of its
// last values through it, broken where frames were not whole (those stretches
// shaded) or none came. Shown while the bench says so. Painted again only
// when the bench says the trend changed as drawn, and never laid out again
// for it. The pointer's tooltip says the bucket under it.
class TrendView : public QWidget {
    Q_OBJECT
public:
    explicit TrendView(const Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    QSize sizeHint() const override { return {600, 150}; }
    // Narrow enough never to widen the window.
    QSize minimumSizeHint() const override { return {160, 110}; }

    // Where the values are drawn, in this widget.
    QRect plotRect() const;
    // Where bucket i's last value is drawn; none for a gap.
    std::optional<QPointF> placeOf(std::size_t i) const;
    // What the tooltip says at a point of the widget; empty off the buckets.
    QString textAt(QPoint at) const;
    const QString& valueTitle() const { return valueTitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reframe();
    double xOf(double at) const;
    double yOf(double value) const;
    void paintAxes(QPainter& painter, const QRect& area) const;
    void paintBuckets(QPainter& painter, const QRect& area) const;
    std::optional<std::size_t> bucketAt(QPoint at) const;
    int leftRoom() const;

    const Bench& bench_;
    double from_ = 0, to_ = 1, low_ = 0, high_ = 1;
    TrendTicks timeTicks_;
    TrendValueAxis valueAxis_;
    QString valueTitle_, timeTitle_;
};

} // namespace analysis
