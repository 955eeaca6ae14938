// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/waterfall.h"
#include "analysis/waterfall_axes.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace analysis {

// The colours of the waterfall, from the lowest level to the highest.
QList<QRgb> WaterfallPalette(int colours);

// The waterfall: a row a frame, the newest at the top, a bin's level as a
// colour, with a legend of the levels beside it, the spectrum's frequency axis
// under it and a time axis (frames or seconds back) down its left. A new frame
// moves the picture down by one row and paints the new row: its cost does not
// grow with the rows. A click on a row asks for that frame (0 the newest); the
// pointer's tooltip says the bin, the frame and the level there.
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
    // The row (0 the newest) and the bin under a point of the widget, or -1.
    int rowAt(QPoint at) const;
    int binAt(QPoint at) const;
    QRect imageRect() const;

    // The axes: the spectrum's across (bins 0 to `bins`, labelled as the
    // spectrum's axis is), and the rows' down; their titles under and beside them.
    void setAxes(const Axis& frequency, double bins, const QString& frequencyTitle, const Axis& time,
                 const QString& timeTitle);
    // Where the picture's left and right edges stand, in this widget's x, so
    // that its bins lie under the spectrum's; below 0: wherever the axes leave room.
    void setImageSpan(int left, int right);
    // The tooltip's text for a row and a bin under the pointer.
    using PointText = std::function<QString(int row, int bin)>;
    void setPointText(PointText text) { pointText_ = std::move(text); }
    // What the tooltip says at a point of the widget; empty off the rows.
    QString textAt(QPoint at) const;
    static constexpr int kTickLength = 4;

signals:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void fitImage(const Waterfall& waterfall);
    void paintRow(int imageRow, const Waterfall& waterfall, int row);
    void paintLegend(QPainter& painter, const QRect& bar) const;
    void paintAxes(QPainter& painter, const QRect& area) const;
    int leftRoom() const;
    int bottomRoom() const;

    WaterfallRange range_;
    QList<QRgb> palette_ = WaterfallPalette(256);
    QStringList legendTexts_;
    int legendWidth_ = 70;
    QPixmap legend_;
    QImage image_;
    int filled_ = 0; // rows of the image that hold a frame, from the top
    Axis frequency_{kBinUnit, 1, {}, 0};
    double bins_ = 0;
    QString frequencyTitle_;
    Axis time_{kFramesBackUnit, 1, {}, 0};
    QString timeTitle_;
    int spanLeft_ = -1, spanRight_ = -1;
    PointText pointText_;
};

} // namespace analysis
