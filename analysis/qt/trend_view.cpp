// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/trend_view.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/plot_theme.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

constexpr int kTickLength = 4;
// The least a gap's shading or a bucket's band is wide, so that one frame's shows.
constexpr double kLeastWide = 2;

} // namespace

TrendView::TrendView(const Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    setObjectName(QStringLiteral("Trend"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    hide();
}

void TrendView::show(Changes changes)
{
    if (!changes.touch(Changes::kTrend))
        return;
    if (isHidden() == bench_.trendShown())
        setVisible(bench_.trendShown());
    reframe();
    update();
}

// What the axes span and say, from the buckets kept.
void TrendView::reframe()
{
    const Trends& trends = bench_.trends();
    const Trend& trend = trends.chosen();
    const double pad = std::max(trend.width(), 1.0);
    from_ = trend.empty() ? 0 : trend.buckets().front().from;
    to_ = trend.empty() ? 1 : trend.buckets().back().to;
    if (to_ - from_ < pad) {
        from_ -= pad / 2;
        to_ += pad / 2;
    }
    const auto range = trend.range().value_or(std::pair(0.0, 1.0));
    const QRect area = plotRect();
    valueAxis_ = TrendValueAxisOf(range.first, range.second, trends.quantity(), trends.sampleRate(),
                                  trends.calibration(), TickTarget(area.height(), true));
    const Ticks& ticks = valueAxis_.ticks;
    low_ = std::min(range.first, ticks.first * valueAxis_.unit.scale);
    high_ = std::max(range.second, ticks.at(std::max(ticks.count - 1, 0)) * valueAxis_.unit.scale);
    if (!(high_ > low_))
        high_ = low_ + 1;
    const double margin = (high_ - low_) * 0.04;
    low_ -= margin;
    high_ += margin;
    timeTicks_ = TrendTimeTicks(from_, to_, trends.timed(), TickTarget(area.width()));
    valueTitle_ =
        AxisTitle(QCoreApplication::translate("analysis::Readings", NameOf(trends.quantity())), valueAxis_.unit.name);
    timeTitle_ = trends.timed() ? tr("time of day") : tr("frames in the order they came");
}

int TrendView::leftRoom() const
{
    const QFontMetrics metrics = fontMetrics();
    const QString point = QLocale().decimalPoint();
    int widest = 0;
    for (int i = 0; i < valueAxis_.ticks.count; ++i)
        widest = std::max(
            widest,
            metrics.horizontalAdvance(QString::fromStdString(TickLabel(valueAxis_.ticks, i, point.toStdString()))));
    return metrics.height() + 4 + widest + kTickLength + 2;
}

QRect TrendView::plotRect() const
{
    const int line = fontMetrics().height();
    return QRect(QPoint(leftRoom(), line / 2), QPoint(width() - line, height() - 2 * line - kTickLength - 4));
}

double TrendView::xOf(double at) const
{
    const QRect area = plotRect();
    return area.left() + (at - from_) / (to_ - from_) * area.width();
}

double TrendView::yOf(double value) const
{
    const QRect area = plotRect();
    return area.bottom() - (value - low_) / (high_ - low_) * area.height();
}

std::optional<QPointF> TrendView::placeOf(std::size_t i) const
{
    const auto& buckets = bench_.trends().chosen().buckets();
    if (i >= buckets.size() || buckets[i].valued == 0)
        return std::nullopt;
    const TrendBucket& b = buckets[i];
    return QPointF(xOf((b.from + b.to) / 2), yOf(b.last));
}

void TrendView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect area = plotRect();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    paintAxes(painter, area);
    painter.save();
    painter.setClipRect(area);
    paintBuckets(painter, area);
    painter.restore();
    if (bench_.trends().chosen().empty()) {
        painter.setPen(Rgb(PlotColoursOn(this).text));
        painter.drawText(area, Qt::AlignCenter, tr("No whole frame yet"));
    }
}

void TrendView::paintAxes(QPainter& painter, const QRect& area) const
{
    const PlotColours& colours = PlotColoursOn(this);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const std::string point = QLocale().decimalPoint().toStdString();
    for (std::size_t i = 0; i < timeTicks_.at.size(); ++i) {
        const int x = static_cast<int>(std::lround(xOf(timeTicks_.at[i])));
        painter.setPen(Rgb(colours.grid));
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.setPen(Rgb(colours.text));
        painter.drawLine(x, area.bottom() + 1, x, area.bottom() + kTickLength);
        painter.drawText(QRect(x - 40, area.bottom() + kTickLength + 1, 80, line), Qt::AlignHCenter,
                         QString::fromStdString(timeTicks_.labels[i]));
    }
    for (int i = 0; i < valueAxis_.ticks.count; ++i) {
        const int y = static_cast<int>(std::lround(yOf(valueAxis_.ticks.at(i) * valueAxis_.unit.scale)));
        painter.setPen(Rgb(colours.grid));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(Rgb(colours.text));
        painter.drawLine(area.left() - kTickLength, y, area.left() - 1, y);
        painter.drawText(QRect(0, y - line / 2, area.left() - kTickLength - 2, line), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(TickLabel(valueAxis_.ticks, i, point)));
    }
    painter.setPen(Rgb(colours.axisLine));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(Rgb(colours.text));
    painter.drawText(QRect(area.left(), height() - line - 1, area.width(), line), Qt::AlignHCenter, timeTitle_);
    painter.save();
    painter.translate(0, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-area.height() / 2, 0, area.height(), line), Qt::AlignHCenter, valueTitle_);
    painter.restore();
}

// Each run of joined buckets: its band (least to greatest) under its line of
// last values; a gap's stretch shaded across the plot.
void TrendView::paintBuckets(QPainter& painter, const QRect& area) const
{
    const Trend& trend = bench_.trends().chosen();
    const auto& buckets = trend.buckets();
    const QColor line = Rgb(PlotColoursOn(this).trace);
    QColor band = line;
    band.setAlpha(80);
    QColor gap = Rgb(PlotColoursOn(this).grid);
    gap.setAlpha(140);
    QPolygonF upper, lower, last;
    const auto flush = [&] {
        if (upper.isEmpty())
            return;
        QPolygonF outline = upper;
        std::reverse(lower.begin(), lower.end());
        outline += lower;
        painter.setPen(upper.size() > 1 ? QPen(Qt::NoPen) : QPen(band, kLeastWide));
        painter.setBrush(band);
        painter.drawPolygon(outline);
        painter.setPen(QPen(line, 1.5));
        painter.drawPolyline(last);
        if (last.size() == 1)
            painter.drawPoint(last.front());
        upper.clear();
        lower.clear();
        last.clear();
    };
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const TrendBucket& b = buckets[i];
        if (!trend.joined(i))
            flush();
        if (b.valued == 0) {
            const double left = xOf(b.from), right = std::max(xOf(b.to), left + kLeastWide);
            painter.fillRect(QRectF(left, area.top(), right - left, area.height()), gap);
            continue;
        }
        const double x = xOf((b.from + b.to) / 2);
        upper << QPointF(x, yOf(b.max));
        lower << QPointF(x, yOf(b.min));
        last << QPointF(x, yOf(b.last));
    }
    flush();
}

std::optional<std::size_t> TrendView::bucketAt(QPoint at) const
{
    const QRect area = plotRect();
    const auto& buckets = bench_.trends().chosen().buckets();
    if (!area.contains(at) || buckets.empty())
        return std::nullopt;
    // The nearest, within a few pixels.
    std::optional<std::size_t> nearest;
    double best = 6;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const double left = xOf(buckets[i].from), right = xOf(buckets[i].to);
        const double off = at.x() < left ? left - at.x() : at.x() > right ? at.x() - right : 0;
        if (off < best) {
            best = off;
            nearest = i;
        }
    }
    return nearest;
}

QString TrendView::textAt(QPoint at) const
{
    const std::optional<std::size_t> i = bucketAt(at);
    if (!i)
        return {};
    const Trends& trends = bench_.trends();
    return QString::fromStdString(TrendPointText(trends.chosen().buckets()[*i], trends.timed(), valueAxis_.unit,
                                                 TrendResolution(trends.quantity(), trends.calibration()),
                                                 QLocale().decimalPoint().toStdString(), WindowTranslator()));
}

// The ticks follow the room there is.
void TrendView::resizeEvent(QResizeEvent* event)
{
    reframe();
    QWidget::resizeEvent(event);
}

void TrendView::mouseMoveEvent(QMouseEvent* event)
{
    if (const QString said = textAt(event->position().toPoint()); !said.isEmpty())
        QToolTip::showText(event->globalPosition().toPoint(), said, this);
    else
        QToolTip::hideText();
    QWidget::mouseMoveEvent(event);
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_trend_view.cpp"
