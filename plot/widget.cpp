// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/widget.h"

#include "plot/picture_file.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <span>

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

// Only the inner area changes with a drawing: the sunken border around it is
// left alone.
void PlotWidget::clear()
{
    if (!note_.isEmpty()) {
        note_.clear();
        emit noteChanged();
    }
    std::swap(before_, lines_);
    lines_.clear();
    painted_ = 0;
    cleared_ = true; // the image is made white, or the kept one, when next needed
    update(contentsRect());
}

// The first line the image does not have yet asks for the repaint that paints
// it and those that follow it.
void PlotWidget::line(float x1, float y1, float x2, float y2, std::optional<Rgb> colour)
{
    if (painted_ == lines_.size())
        update(contentsRect());
    lines_.push_back({x1, y1, x2, y2, colour});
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
    update(contentsRect());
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
    if (cleared_) {
        cleared_ = false;
        startAfresh();
    }
    if (painted_ < lines_.size())
        paintLines(lines_.size());
}

// After a clear: a redraw that starts with the kept lines starts from the kept
// image. Else it starts from white, and the lines it shares with the kept ones,
// or (with none kept) with the redraw before it, are drawn and kept for the
// next one.
void PlotWidget::startAfresh()
{
    const auto sharedWith = [this](const std::vector<Line>& other) {
        const auto n = std::min(lines_.size(), other.size());
        return static_cast<std::size_t>(
            std::mismatch(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(n), other.begin()).first -
            lines_.begin());
    };
    const bool keptFits =
        !kept_.isNull() && kept_.size() == image_.size() && kept_.devicePixelRatio() == image_.devicePixelRatio();
    if (!keptFits) {
        kept_ = QImage();
        keptLines_.clear();
    }
    const std::size_t shared = sharedWith(keptLines_.empty() ? before_ : keptLines_);
    if (shared > 0 && shared == keptLines_.size()) {
        image_ = kept_;
        painted_ = shared;
        return;
    }
    image_.fill(Qt::white);
    // Nothing in common, or a redraw not yet past the kept lines (its image
    // asked for halfway): what is kept stays for the next.
    if (shared == 0 || shared == lines_.size())
        return;
    paintLines(shared);
    kept_ = image_.copy();
    keptLines_.assign(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(shared));
}

// Paints the pending lines up to `upTo` into the image.
void PlotWidget::paintLines(std::size_t upTo)
{
    const qreal dpr = image_.devicePixelRatio();
    image_.setDevicePixelRatio(1.0);
    {
        QPainter p(&image_);
        drawLines(p, std::span(lines_.data(), upTo), painted_, dpr);
    }
    image_.setDevicePixelRatio(dpr);
    painted_ = upTo;
}

bool PlotWidget::savePicture(const QString& path, QString* error)
{
    const QSize size = contentsRect().size();
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    return WritePictureFile(
        path, svg ? QImage() : picture(), size,
        [&](QPainter& p) {
            p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            drawLines(p, lines_, 0, 1.0);
            if (!note_.isEmpty())
                paintNote(p);
        },
        error);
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
    // The sunken border, unless all that is repainted lies within it.
    if (!contentsRect().contains(event->rect()))
        QFrame::paintEvent(event);
}

void PlotWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    ensureImage();
}

} // namespace plot

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_widget.cpp"
