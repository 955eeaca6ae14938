// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plot/surface.h"

#include <QFrame>
#include <QImage>

#include <functional>
#include <vector>

namespace plot {

// Picture1: a white drawing surface inside a 2 px sunken border. Lines go into
// an image of the inner area in device pixels, so the drawing survives being
// covered, costs nothing to repaint however many traces pile up, and stays
// sharp on a high-density screen. Lines are gathered and painted into the image
// in one go when it is next needed: a redraw of 550 lines then costs one
// painter, not 550. Nearly every redraw starts with the same grid: the image as
// it stood after the lines a redraw shared with the one before is kept, and a
// redraw that starts with those lines starts from it rather than drawing them.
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
    // The inner area as a person sees it: the drawing with the note over it.
    QImage picture();

    // A short line over the top-left corner (a cycle that missed samples says
    // so), kept until the plot is next cleared; empty: none.
    void setNote(const QString& note);
    const QString& note() const { return note_; }
    // A short word over the top-right corner ("REC 12" while a recording runs),
    // on screen only: never in picture(), a saved picture or the data. Empty: none.
    void setBadge(const QString& badge);
    const QString& badge() const { return badge_; }

    // The picture as shown, to a file: a .svg as lines (the same end points),
    // anything else as a PNG of the inner area in device pixels. False, with
    // the reason in *error, when it cannot be written.
    bool savePicture(const QString& path, QString* error);

    // What the pointer is over, in user units, as a line for a tooltip; empty: none.
    using Readout = std::function<QString(double x, double y)>;
    void setReadout(Readout readout);

signals:
    void noteChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Line {
        float x1, y1, x2, y2;
        std::optional<Rgb> colour;
        bool operator==(const Line&) const = default;
    };
    void ensureImage();
    void paintPending();
    void startAfresh();
    void paintLines(std::size_t upTo);
    void paintNote(QPainter& painter) const;
    void paintBadge(QPainter& painter) const;

    QImage image_;
    std::vector<Line> lines_; // everything drawn since the last clear
    std::size_t painted_ = 0; // how many of them are in the image
    bool cleared_ = true; // since the image was last painted: it still shows what came before
    std::vector<Line> before_; // what was drawn between the two clears before
    QImage kept_; // white with keptLines_ on it, as image_ was then
    std::vector<Line> keptLines_;
    Readout readout_;
    QString note_;
    QString badge_;
};

} // namespace plot
