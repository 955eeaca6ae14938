// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/trend_view.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/controls.h"
#include "analysis/qt/plot_theme.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
    if (isHidden())
        return;
    reframe();
    update();
}

// What the chart spans, from the buckets kept; the axes made again when it
// moved, or when the trend is of another quantity or in other units.
void TrendView::reframe()
{
    const Trends& trends = bench_.trends();
    const TrendFrame frame = TrendFrameOf(trends.chosen(), trends.timed(), frame_);
    const Drawn drawn{trends.quantity(), trends.sampleRate(), trends.calibration(), trends.timed()};
    if (frame == frame_ && drawn == drawn_ && !axes_.isNull())
        return;
    frame_ = frame;
    drawn_ = drawn;
    retick();
}

// The ticks for the span and the room there is, and the axes' picture with them.
void TrendView::retick()
{
    const Trends& trends = bench_.trends();
    valueAxis_ = TrendValueAxisOf(frame_.low, frame_.high, trends.quantity(), trends.sampleRate(), trends.calibration(),
                                  std::max(3, TickTarget(area_.height(), true)));
    area_ = placePlot(); // its left follows the labels' width
    // Nothing to span yet: no ticks, rather than the epoch's.
    timeTicks_ = trends.chosen().empty()
        ? TrendTicks{}
        : TrendTimeTicks(frame_.from, frame_.to, trends.timed(), TickTarget(area_.width()));
    if (trends.chosen().empty())
        valueAxis_.ticks = {};
    valueTitle_ =
        AxisTitle(QCoreApplication::translate("analysis::Readings", NameOf(trends.quantity())), valueAxis_.unit.name);
    timeTitle_ = trends.timed() ? tr("time of day") : tr("frames in the order they came");
    axes_ = QPixmap();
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
    return widest + kTickLength + 6;
}

// The titles share the line over the plot, the time's labels the line under
// it; half a label's room on the right, for the last one.
QRect TrendView::placePlot() const
{
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height(), half = metrics.horizontalAdvance(QStringLiteral("00:00:00")) / 2 + 2;
    return QRect(QPoint(leftRoom(), line + 2), QPoint(width() - half, height() - line - kTickLength - 3));
}

double TrendView::xOf(double at) const
{
    return area_.left() + (at - frame_.from) / (frame_.to - frame_.from) * area_.width();
}

double TrendView::yOf(double value) const
{
    return area_.bottom() - (value - frame_.low) / (frame_.high - frame_.low) * area_.height();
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
    const QRect area = plotRect();
    if (axes_.size() != size() * devicePixelRatio()) {
        axes_ = QPixmap(size() * devicePixelRatio());
        axes_.setDevicePixelRatio(devicePixelRatio());
        axes_.fill(palette().base().color());
        QPainter axes(&axes_);
        axes.setFont(font());
        if (area.width() > 0 && area.height() > 0)
            paintAxes(axes, area);
    }
    painter.drawPixmap(0, 0, axes_);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter.setClipRect(area.adjusted(1, 1, -1, -1));
    paintBuckets(painter, area);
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
    const std::string point = WindowDecimalPoint();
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
    const QRect titles(area.left(), 1, area.width(), line);
    painter.drawText(titles, Qt::AlignLeft, valueTitle_);
    painter.drawText(titles, Qt::AlignRight, timeTitle_);
}

namespace {

// The band of a run of joined buckets as a line a pixel column: in each
// column from the least to the greatest of the buckets in it (so that one
// frame's glitch shows), and between buckets further apart than a column
// from the one's to the other's, as a straight line would go.
class BandColumns {
public:
    void add(double x, double top, double bottom)
    {
        const int column = static_cast<int>(std::floor(x));
        if (started_ && column == at_) {
            top_ = std::min(top_, top);
            bottom_ = std::max(bottom_, bottom);
            return;
        }
        if (started_) {
            lines_.emplace_back(at_, top_, at_, bottom_);
            for (int c = at_ + 1; c < column; ++c) {
                const double t = (c - at_) / static_cast<double>(column - at_);
                lines_.emplace_back(c, top_ + t * (top - top_), c, bottom_ + t * (bottom - bottom_));
            }
        }
        started_ = true;
        at_ = column;
        top_ = top;
        bottom_ = bottom;
    }
    std::vector<QLineF> finished()
    {
        if (started_)
            lines_.emplace_back(at_, top_, at_, bottom_);
        started_ = false;
        return std::exchange(lines_, {});
    }

private:
    std::vector<QLineF> lines_;
    bool started_ = false;
    int at_ = 0;
    double top_ = 0, bottom_ = 0;
};

} // namespace

// Each run of joined buckets: its band (least to greatest) under its line of
// last values; a gap's stretch shaded across the plot. Thin pens only: a
// wider one is stroked as an outline, many times slower.
void TrendView::paintBuckets(QPainter& painter, const QRect& area) const
{
    const Trend& trend = bench_.trends().chosen();
    const auto& buckets = trend.buckets();
    const PlotColours& colours = PlotColoursOn(this);
    const QColor line = Rgb(colours.trace);
    QColor band = line, gap = Rgb(colours.grid);
    band.setAlpha(90);
    gap.setAlpha(150);
    BandColumns columns;
    QPolygonF last;
    const auto flush = [&] {
        painter.setPen(QPen(band, 0));
        const std::vector<QLineF> lines = columns.finished();
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        painter.setPen(QPen(line, 0));
        painter.drawPolyline(last);
        painter.drawPolyline(last.translated(0, 1)); // two pixels thick: it reads over the band
        if (last.size() == 1) // a frame alone, between gaps: a dot that shows
            painter.fillRect(QRectF(last.front() - QPointF(1.5, 1.5), QSizeF(4, 4)), line);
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
        columns.add(x, yOf(b.max), yOf(b.min));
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
                                                 WindowDecimalPoint(), WindowTranslator()));
}

// The ticks follow the room there is.
void TrendView::resizeEvent(QResizeEvent* event)
{
    area_ = placePlot();
    retick();
    QWidget::resizeEvent(event);
}

// The axes take the desktop's colours and font.
void TrendView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        axes_ = QPixmap();
    QWidget::changeEvent(event);
}

void TrendView::mouseMoveEvent(QMouseEvent* event)
{
    TipAtPointer(this, event->globalPosition().toPoint(), textAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_trend_view.cpp"
