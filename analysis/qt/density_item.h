// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGraphicsItem>
#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

class QChart;
class QValueAxis;

namespace analysis {

class Persistence;

// The persistence of the last frames as a picture under the trace: a pixel a
// sample and level, its ink as strong as the cell is bright. Drawn into the
// plot area by the same axes as the trace, so zoom and pan move it with it.
class DensityItem : public QGraphicsItem {
public:
    DensityItem(QChart* chart, QValueAxis* x, QValueAxis* y);
    // The grid as it is now; an empty image hides it.
    void show(const Persistence& persistence);
    void hide();
    const QImage& image() const { return image_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    QRectF area_;
    QImage image_;
    std::vector<std::uint8_t> shades_;
    std::array<QRgb, 256> inks_{};
};

// The colour of the persistence's ink; its alpha is the cell's intensity.
QRgb DensityInk(double intensity);

} // namespace analysis
