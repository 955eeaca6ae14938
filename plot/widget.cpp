// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QToolTip>

#include <cmath>

namespace plot {
namespace {

// Lines with their end points on whole device pixels: painting in device
// pixels keeps lines crisp and makes the pixel each line lands on predictable.
template <typename Lines> void drawLines(QPainter& p, const Lines& lines, std::size_t from, qreal dpr)
{
    auto px = [&](double units, double unitSize) {
        const double v = std::floor(units * unitSize * dpr + 0.5);
        return static_cast<int>(std::clamp(v, -1e6, 1e6));
    };
    QPen pen;
    pen.setWidth(std::max(1, static_cast<int>(std::lround(dpr))));
    pen.setCapStyle(Qt::SquareCap);
    std::optional<QRgb> current;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const auto& l = lines[i];
        const QRgb colour = l.colour ? (*l.colour | 0xFF000000u) : 0xFF000000u;
        if (current != colour) {
            pen.setColor(QColor::fromRgb(colour));
            p.setPen(pen);
            current = colour;
        }
        p.drawLine(QPoint(px(l.x1, PlotWidget::kUnitX), px(l.y1, PlotWidget::kUnitY)),
                   QPoint(px(l.x2, PlotWidget::kUnitX), px(l.y2, PlotWidget::kUnitY)));
    }
}

} // namespace

PlotWidget::PlotWidget(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // First in the tab order, and Ctrl+C copies the picture while it has the focus.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void PlotWidget::ensureImage()
{
    // (Lines still pending are in user units and land correctly in any new image.)
    const qreal dpr = devicePixelRatioF();
    const QSize size = contentsRect().size() * dpr;
    if (image_.size() == size && image_.devicePixelRatio() == dpr)
        return;
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(Qt::white);
    if (!image_.isNull()) { // keep what was drawn when the screen or size changes
        QPainter p(&fresh);
        p.drawImage(QRect(QPoint(0, 0), image_.size() * (dpr / image_.devicePixelRatio())), image_);
    }
    fresh.setDevicePixelRatio(dpr);
    image_ = std::move(fresh);
}

void PlotWidget::clear()
{
    if (!note_.isEmpty()) {
        note_.clear();
        emit noteChanged();
    }
    lines_.clear();
    painted_ = 0;
    ensureImage();
    image_.fill(Qt::white);
    update();
}

void PlotWidget::line(float x1, float y1, float x2, float y2, std::optional<Rgb> colour)
{
    lines_.push_back({x1, y1, x2, y2, colour});
    update();
}

const QImage& PlotWidget::image()
{
    paintPending();
    return image_;
}

QImage PlotWidget::picture()
{
    QImage shown = image().copy();
    if (!note_.isEmpty()) {
        QPainter p(&shown);
        paintNote(p);
    }
    return shown;
}

void PlotWidget::setNote(const QString& note)
{
    if (note_ == note)
        return;
    note_ = note;
    emit noteChanged();
    update();
}

void PlotWidget::setBadge(const QString& badge)
{
    if (badge_ == badge)
        return;
    badge_ = badge;
    update();
}

// White on red, as a recorder's lamp: seen at a glance from across the bench.
void PlotWidget::paintBadge(QPainter& p) const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int width = metrics.horizontalAdvance(badge_) + 8;
    const QRect box(contentsRect().right() - 4 - width, contentsRect().top() + 4, width, metrics.height() + 2);
    p.fillRect(box, QColor(0xC0, 0x00, 0x00));
    p.setPen(Qt::white);
    p.setFont(bold);
    p.drawText(box, Qt::AlignCenter, badge_);
}

// Dark red on a pale box, so it reads over the grid and any trace.
void PlotWidget::paintNote(QPainter& p) const
{
    const QFontMetrics metrics(font());
    const QRect text = metrics.boundingRect(note_).translated(6, 4 + metrics.ascent());
    p.setPen(QColor(0xB0, 0x00, 0x00));
    p.fillRect(text.adjusted(-3, -1, 3, 1), QColor(0xFF, 0xF4, 0xE0));
    p.drawRect(text.adjusted(-3, -1, 3, 1));
    p.setFont(font());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, note_);
}

void PlotWidget::paintPending()
{
    ensureImage();
    if (painted_ == lines_.size())
        return;
    const qreal dpr = image_.devicePixelRatio();
    image_.setDevicePixelRatio(1.0);
    {
        QPainter p(&image_);
        drawLines(p, lines_, painted_, dpr);
    }
    image_.setDevicePixelRatio(dpr);
    painted_ = lines_.size();
}

bool PlotWidget::savePicture(const QString& path, QString* error)
{
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = file.errorString();
            return false;
        }
        const QSize size = contentsRect().size();
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Korvane Scope"));
        {
            QPainter p(&svg);
            p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            drawLines(p, lines_, 0, 1.0);
            if (!note_.isEmpty())
                paintNote(p);
        }
        if (!file.commit()) {
            *error = file.errorString();
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture().save(&file, "PNG") || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void PlotWidget::setReadout(Readout readout)
{
    readout_ = std::move(readout);
}

// A tooltip that follows the pointer; the picture itself is not repainted.
void PlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    if (!readout_)
        return;
    const QPointF at = event->position() - contentsRect().topLeft();
    const QString text = readout_(at.x() / kUnitX, at.y() / kUnitY);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void PlotWidget::paintEvent(QPaintEvent* event)
{
    paintPending();
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), image_);
    if (!badge_.isEmpty())
        paintBadge(p);
    if (!note_.isEmpty()) {
        p.translate(contentsRect().topLeft());
        paintNote(p);
    }
    p.end();
    QFrame::paintEvent(event); // the sunken border
}

void PlotWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    ensureImage();
}

} // namespace plot

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_widget.cpp"
