// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/waterfall_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace analysis {
namespace {

// The legend's bar, left of its texts.
constexpr int kBarLeft = 8, kBarWidth = 14;
static_assert(kBarLeft + kBarWidth + 4 == WaterfallView::kLegendTextLeft);
// Never narrower than this, so that the picture does not jump for a shorter text.
constexpr int kLeastLegendWidth = 70;

} // namespace

// Dark blue for the floor through cyan and yellow to red for the strongest:
// the order of brightness follows the order of levels.
QList<QRgb> WaterfallPalette(int colours)
{
    static constexpr QRgb kStops[] = {qRgb(0, 0, 0x30), qRgb(0, 0x60, 0xC0), qRgb(0, 0xC0, 0xC0), qRgb(0xF0, 0xE0, 0),
                                      qRgb(0xE0, 0x20, 0)};
    constexpr int last = std::size(kStops) - 1;
    QList<QRgb> palette;
    for (int i = 0; i < colours; ++i) {
        const double at = colours > 1 ? static_cast<double>(i) * last / (colours - 1) : 0;
        const int k = std::min(static_cast<int>(at), last - 1);
        const double f = at - k;
        auto mix = [&](int (*part)(QRgb)) {
            return static_cast<int>(part(kStops[k]) + f * (part(kStops[k + 1]) - part(kStops[k])) + 0.5);
        };
        palette.append(qRgb(mix(qRed), mix(qGreen), mix(qBlue)));
    }
    return palette;
}

WaterfallView::WaterfallView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(120);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WaterfallView::setRange(const WaterfallRange& range, const QStringList& legend)
{
    range_ = range;
    legendTexts_ = legend;
    legendWidth_ = kLeastLegendWidth;
    for (const QString& text : legend)
        legendWidth_ = std::max(legendWidth_, kLegendTextLeft + fontMetrics().horizontalAdvance(text) + 4);
    palette_ = WaterfallPalette(range.colours);
    image_ = QImage();
    legend_ = QPixmap();
    update();
}

void WaterfallView::fitImage(const Waterfall& waterfall)
{
    const int bins = waterfall.size() > 0 ? static_cast<int>(waterfall.levels(0).size()) : 0;
    if (bins == 0)
        return;
    if (image_.width() == bins && image_.height() == waterfall.rows())
        return;
    // True colour, not indexed: an indexed picture is converted again on every paint.
    image_ = QImage(bins, waterfall.rows(), QImage::Format_RGB32);
    image_.fill(palette_.value(0));
    filled_ = 0;
}

void WaterfallView::paintRow(int imageRow, const Waterfall& waterfall, int row)
{
    const std::vector<std::uint8_t> colours = waterfall.colours(row, range_);
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(imageRow));
    const int n = std::min(static_cast<int>(colours.size()), image_.width());
    for (int x = 0; x < n; ++x)
        line[x] = palette_.value(colours[static_cast<std::size_t>(x)]);
}

void WaterfallView::addNewest(const Waterfall& waterfall)
{
    if (waterfall.size() == 0)
        return;
    const bool fresh = image_.isNull() || image_.width() != static_cast<int>(waterfall.levels(0).size()) ||
        image_.height() != waterfall.rows();
    if (fresh) {
        rebuild(waterfall);
        return;
    }
    // One row down, in place: the bytes of the rows above move, nothing is painted again.
    const qsizetype line = image_.bytesPerLine();
    uchar* bits = image_.bits();
    std::memmove(bits + line, bits, static_cast<std::size_t>(line) * (image_.height() - 1));
    paintRow(0, waterfall, 0);
    filled_ = std::min(filled_ + 1, image_.height());
    update();
}

void WaterfallView::rebuild(const Waterfall& waterfall)
{
    image_ = QImage();
    filled_ = 0;
    fitImage(waterfall);
    for (int row = 0; row < waterfall.size() && !image_.isNull(); ++row)
        paintRow(row, waterfall, row);
    filled_ = waterfall.size();
    update();
}

QRect WaterfallView::imageRect() const
{
    return rect().adjusted(0, 0, -legendWidth_, 0);
}

int WaterfallView::rowAt(QPoint at) const
{
    const QRect area = imageRect();
    if (image_.isNull() || !area.contains(at) || area.height() <= 0)
        return -1;
    const int row = (at.y() - area.top()) * image_.height() / area.height();
    return row < filled_ ? row : -1;
}

void WaterfallView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect area = imageRect();
    if (!image_.isNull())
        painter.drawImage(area, image_);
    // The legend changes with the range and the height only: painted once for them.
    if (legend_.size() != QSize(legendWidth_, height())) {
        legend_ = QPixmap(legendWidth_, height());
        legend_.fill(palette().base().color());
        QPainter legend(&legend_);
        paintLegend(legend, QRect(kBarLeft, area.top() + 6, kBarWidth, std::max(0, area.height() - 12)));
    }
    painter.drawPixmap(area.right() + 1, 0, legend_);
}

// A bar of the colours, the highest level at the top, with the range's ends and middle.
void WaterfallView::paintLegend(QPainter& painter, const QRect& bar) const
{
    if (bar.height() <= 0)
        return;
    const QList<QRgb>& colours = palette_;
    for (int y = 0; y < bar.height(); ++y) {
        const int i = (bar.height() - 1 - y) * (range_.colours - 1) / std::max(1, bar.height() - 1);
        painter.setPen(QColor::fromRgb(colours[i]));
        painter.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
    }
    painter.setPen(palette().text().color());
    const int ys[] = {bar.top(), bar.center().y(), bar.bottom()};
    for (int i = 0; i < std::min(static_cast<int>(std::size(ys)), static_cast<int>(legendTexts_.size())); ++i)
        painter.drawText(QRect(kLegendTextLeft, ys[i] - 8, legendWidth_ - kLegendTextLeft, 16),
                         Qt::AlignLeft | Qt::AlignVCenter, legendTexts_[i]);
}

void WaterfallView::mousePressEvent(QMouseEvent* event)
{
    if (const int row = rowAt(event->position().toPoint()); row >= 0)
        emit rowClicked(row);
    QWidget::mousePressEvent(event);
}

} // namespace analysis

#include "moc_waterfall_view.cpp"
