// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/waterfall.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace analysis {

// The colours of the waterfall, from the lowest level to the highest.
QList<QRgb> WaterfallPalette(int colours);

// The waterfall: a row a frame, the newest at the top, a bin's level as a
// colour, with a legend of the levels beside it. A new frame moves the picture
// down by one row and paints the new row: its cost does not grow with the rows.
// A click on a row asks for that frame (0 the newest).
class WaterfallView : public QWidget {
    Q_OBJECT
public:
    explicit WaterfallView(QWidget* parent = nullptr);

    // The levels the colours span and what the legend says at the top, the
    // middle and the bottom of its bar ("10 dB", "-45 dB", "-100 dB"): the
    // legend is as wide as its longest text.
    void setRange(const WaterfallRange& range, const QStringList& legend);
    const QStringList& legend() const { return legendTexts_; }
    int legendWidth() const { return legendWidth_; }
    // Where the legend's texts start, from the legend's left.
    static constexpr int kLegendTextLeft = 26;
    // The waterfall's newest row was added.
    void addNewest(const Waterfall& waterfall);
    // Every row again: another file, other settings or another range.
    void rebuild(const Waterfall& waterfall);
    const QImage& image() const { return image_; }
    // The row (0 the newest) under a point of the widget, or -1.
    int rowAt(QPoint at) const;
    QRect imageRect() const;

signals:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fitImage(const Waterfall& waterfall);
    void paintRow(int imageRow, const Waterfall& waterfall, int row);
    void paintLegend(QPainter& painter, const QRect& bar) const;

    WaterfallRange range_;
    QList<QRgb> palette_ = WaterfallPalette(256);
    QStringList legendTexts_;
    int legendWidth_ = 70;
    QPixmap legend_;
    QImage image_;
    int filled_ = 0; // rows of the image that hold a frame, from the top
};

} // namespace analysis
