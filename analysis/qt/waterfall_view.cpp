// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/waterfall_view.h"

#include "analysis/overlays.h"
#include "analysis/qt/controls.h"

#include <QLocale>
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
    setMouseTracking(true);
}

void WaterfallView::setAxes(const Axis& frequency, double bins, const QString& frequencyTitle, const Axis& time,
                            const QString& timeTitle)
{
    // Told with every frame: the legend is drawn again only when they change.
    if (frequency == frequency_ && bins == bins_ && frequencyTitle == frequencyTitle_ && time == time_ &&
        timeTitle == timeTitle_)
        return;
    frequency_ = frequency;
    bins_ = bins;
    frequencyTitle_ = frequencyTitle;
    time_ = time;
    timeTitle_ = timeTitle;
    legend_ = QPixmap();
    update();
}

void WaterfallView::setImageSpan(int left, int right)
{
    if (left == spanLeft_ && right == spanRight_)
        return;
    spanLeft_ = left;
    spanRight_ = right;
    legend_ = QPixmap();
    update();
}

// Beside the rows: their labels, a tick and the title turned upright.
int WaterfallView::leftRoom() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < time_.ticks.count; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(TickLabel(time_.ticks, i))));
    return metrics.height() + 4 + widest + kTickLength + 2;
}

// Under the picture: the frequency's labels and its title.
int WaterfallView::bottomRoom() const
{
    return 2 * fontMetrics().height() + kTickLength + 4;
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
    const int right = width() - legendWidth_;
    const int left = spanLeft_ >= 0 && spanRight_ > spanLeft_ ? std::max(spanLeft_, 0) : leftRoom();
    const int end = spanLeft_ >= 0 && spanRight_ > spanLeft_ ? std::min(spanRight_, right) : right;
    // Half a line over the top row, for the label there.
    const int top = fontMetrics().height() / 2;
    return QRect(QPoint(left, top), QPoint(end - 1, height() - bottomRoom() - 1));
}

int WaterfallView::rowAt(QPoint at) const
{
    const QRect area = imageRect();
    if (image_.isNull() || !area.contains(at) || area.height() <= 0)
        return -1;
    const int row = (at.y() - area.top()) * image_.height() / area.height();
    return row < filled_ ? row : -1;
}

int WaterfallView::binAt(QPoint at) const
{
    const QRect area = imageRect();
    if (image_.isNull() || !area.contains(at) || area.width() <= 0)
        return -1;
    return (at.x() - area.left()) * image_.width() / area.width();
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
    painter.drawPixmap(width() - legendWidth_, 0, legend_);
    paintAxes(painter, area);
}

void WaterfallView::paintAxes(QPainter& painter, const QRect& area) const
{
    painter.setPen(palette().text().color());
    const QFontMetrics metrics = fontMetrics();
    const QString point = QLocale().decimalPoint();
    const int textHeight = metrics.height();
    if (bins_ > 0)
        for (int i = 0; i < frequency_.ticks.count; ++i) {
            const double at = frequency_.at(i);
            if (at < 0 || at > bins_)
                continue;
            const int x = area.left() + static_cast<int>(at / bins_ * area.width() + 0.5);
            painter.drawLine(x, area.bottom() + 1, x, area.bottom() + kTickLength);
            const QString label = QString::fromStdString(TickLabel(frequency_.ticks, i, point.toStdString()));
            painter.drawText(QRect(x - 40, area.bottom() + kTickLength + 1, 80, textHeight), Qt::AlignHCenter, label);
        }
    painter.drawText(QRect(area.left(), height() - textHeight - 1, area.width(), textHeight), Qt::AlignHCenter,
                     frequencyTitle_);
    const int rows = image_.isNull() ? Overlays::kWaterfallRows : image_.height();
    for (int i = 0; i < time_.ticks.count; ++i) {
        const double at = time_.at(i);
        if (at < 0 || at > rows)
            continue;
        const int y = area.top() + static_cast<int>(at / rows * area.height() + 0.5);
        painter.drawLine(area.left() - kTickLength, y, area.left() - 1, y);
        const QString label = QString::fromStdString(TickLabel(time_.ticks, i, point.toStdString()));
        painter.drawText(QRect(0, y - textHeight / 2, area.left() - kTickLength - 2, textHeight),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.save();
    painter.translate(0, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-area.height() / 2, 0, area.height(), textHeight), Qt::AlignHCenter, timeTitle_);
    painter.restore();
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

QString WaterfallView::textAt(QPoint at) const
{
    const int row = rowAt(at), bin = binAt(at);
    return row >= 0 && bin >= 0 && pointText_ ? pointText_(row, bin) : QString();
}

void WaterfallView::mouseMoveEvent(QMouseEvent* event)
{
    TipAtPointer(this, event->globalPosition().toPoint(), textAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void WaterfallView::mousePressEvent(QMouseEvent* event)
{
    if (const int row = rowAt(event->position().toPoint()); row >= 0)
        emit rowClicked(row);
    QWidget::mousePressEvent(event);
}

} // namespace analysis

#include "moc_waterfall_view.cpp"
