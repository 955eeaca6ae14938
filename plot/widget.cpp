#include "plot/widget.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace plot {

PlotWidget::PlotWidget(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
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
    pending_.clear();
    ensureImage();
    image_.fill(Qt::white);
    update();
}

void PlotWidget::line(float x1, float y1, float x2, float y2, std::optional<Rgb> colour)
{
    pending_.push_back({x1, y1, x2, y2, colour});
    update();
}

const QImage& PlotWidget::image()
{
    paintPending();
    return image_;
}

void PlotWidget::paintPending()
{
    ensureImage();
    if (pending_.empty())
        return;
    const qreal dpr = image_.devicePixelRatio();
    // Place the end points on whole device pixels ourselves: painting in device
    // pixels keeps lines crisp and makes the pixel each line lands on predictable.
    auto px = [&](double units, double unitSize) {
        const double v = std::floor(units * unitSize * dpr + 0.5);
        return static_cast<int>(std::clamp(v, -1e6, 1e6));
    };
    image_.setDevicePixelRatio(1.0);
    {
        QPainter p(&image_);
        QPen pen;
        pen.setWidth(std::max(1, static_cast<int>(std::lround(dpr))));
        pen.setCapStyle(Qt::SquareCap);
        std::optional<QRgb> current;
        for (const PendingLine& l : pending_) {
            const QRgb colour = l.colour ? (*l.colour | 0xFF000000u) : 0xFF000000u;
            if (current != colour) {
                pen.setColor(QColor::fromRgb(colour));
                p.setPen(pen);
                current = colour;
            }
            p.drawLine(QPoint(px(l.x1, kUnitX), px(l.y1, kUnitY)), QPoint(px(l.x2, kUnitX), px(l.y2, kUnitY)));
        }
    }
    image_.setDevicePixelRatio(dpr);
    pending_.clear();
}

void PlotWidget::paintEvent(QPaintEvent* event)
{
    paintPending();
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), image_);
    p.end();
    QFrame::paintEvent(event); // the sunken border
}

void PlotWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    ensureImage();
}

} // namespace plot
