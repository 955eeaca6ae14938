// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/density_item.h"

#include "analysis/persistence.h"

#include <QChart>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace analysis {

QRgb DensityInk(double intensity)
{
    const int a = std::clamp(static_cast<int>(intensity * 255 + 0.5), 0, 255);
    // Premultiplied: a faint cell is a pale green, not a dark one.
    return qRgba(0x20 * a / 255, 0xB0 * a / 255, 0x40 * a / 255, a);
}

DensityItem::DensityItem(QChart* chart, QValueAxis* x, QValueAxis* y)
    : QGraphicsItem(chart),
      x_(x),
      y_(y),
      area_(chart->plotArea())
{
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [this](const QRectF& area) {
        prepareGeometryChange();
        area_ = area;
    });
    for (QValueAxis* axis : {x, y})
        QObject::connect(axis, &QValueAxis::rangeChanged, chart, [this] { update(); });
    for (int i = 0; i < 256; ++i)
        inks_[static_cast<std::size_t>(i)] = DensityInk(i / 255.0);
}

void DensityItem::show(const Persistence& persistence)
{
    if (image_.isNull())
        image_ = QImage(Persistence::kColumns, Persistence::kRows, QImage::Format_ARGB32_Premultiplied);
    shades_.resize(static_cast<std::size_t>(Persistence::kColumns) * Persistence::kRows);
    persistence.shades(shades_);
    for (int row = 0; row < Persistence::kRows; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        const std::uint8_t* from = shades_.data() + static_cast<std::size_t>(row) * Persistence::kColumns;
        for (int c = 0; c < Persistence::kColumns; ++c)
            line[c] = inks_[from[c]];
    }
    update();
}

void DensityItem::hide()
{
    image_ = QImage();
    update();
}

QRectF DensityItem::boundingRect() const
{
    return area_;
}

void DensityItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double xSpan = x_->max() - x_->min();
    const double ySpan = y_->max() - y_->min();
    if (image_.isNull() || xSpan <= 0 || ySpan <= 0 || area_.isEmpty())
        return;
    // Column c stands for sample c, row r for level 255 - r: each pixel centred on its point.
    const double sx = area_.width() / xSpan, sy = area_.height() / ySpan;
    const QRectF target(area_.left() + (-0.5 - x_->min()) * sx, area_.bottom() - (255.5 - y_->min()) * sy,
                        Persistence::kColumns * sx, Persistence::kRows * sy);
    painter->save();
    painter->setClipRect(area_);
    painter->drawImage(target, image_);
    painter->restore();
}

} // namespace analysis
