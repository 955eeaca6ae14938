// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QSlider>
#include <QWidget>

class QBoxLayout;
#include <vector>

class QLabel;
class QSpinBox;

namespace analysis {

class FlowLayout;

// A slider with a red tick under each frame marked (a failing one). The
// ticks' places are worked out when the marks, the range or the size
// change, not when it paints.
class MarkedSlider : public QSlider {
public:
    MarkedSlider();
    // Frames (the slider's values) to mark, oldest first, after the range is set.
    void setMarks(std::vector<std::size_t> marks);
    // Where the ticks are across the slider, in its own pixels.
    const std::vector<int>& ticks() const { return ticks_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    std::vector<std::size_t> marks_;
    std::vector<int> ticks_;
};

// Where in the history the bench is: the slider over the frames kept, how
// many are kept, the exports (the window's, asked for by the signal), and the
// line that says which frame is shown and what is not whole in it. While
// frames are judged, the failing ones are marked along the slider.
class HistoryBar : public QWidget {
    Q_OBJECT
public:
    explicit HistoryBar(Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    // The line as it reads now, for a plot's picture to carry under it.
    QString lineText() const;

signals:
    // "Export frame…" (false) or "Export history…" (true).
    void exportAsked(bool all);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString frameLine() const;
    void showPlace();

    Bench& bench_;
    QBoxLayout* row_ = nullptr;
    FlowLayout* besideSlider_ = nullptr;
    MarkedSlider* slider_ = nullptr;
    QSpinBox* kept_ = nullptr;
    QLabel* line_ = nullptr;
};

} // namespace analysis
