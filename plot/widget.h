#pragma once

#include "plot/surface.h"

#include <QFrame>
#include <QImage>

#include <vector>

namespace plot {

// Picture1: a white drawing surface inside a 2 px sunken border. Lines go into
// an image of the inner area in device pixels, so the drawing survives being
// covered, costs nothing to repaint however many traces pile up, and stays
// sharp on a high-density screen. Lines are gathered and painted into the image
// in one go when it is next needed: a redraw of 550 lines then costs one
// painter, not 550.
class PlotWidget : public QFrame, public Surface {
    Q_OBJECT
public:
    // One user unit across, in pixels at 96 dpi (15.23952 twips / 15 twips).
    static constexpr double kUnitX = 15.23952 / 15.0;
    static constexpr double kUnitY = 1.0;
    static constexpr int kBorder = 2;

    explicit PlotWidget(QWidget* parent = nullptr);

    void clear() override;
    void line(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) override;

    // The inner area as drawn, in device pixels.
    const QImage& image();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PendingLine {
        float x1, y1, x2, y2;
        std::optional<Rgb> colour;
    };
    void ensureImage();
    void paintPending();

    QImage image_;
    std::vector<PendingLine> pending_;
};

} // namespace plot
