// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QSlider;
class QSpinBox;

namespace analysis {

class FlowLayout;

// Where in the history the bench is: the slider over the frames kept, how
// many are kept, the exports (the window's, asked for by the signal), and the
// line that says which frame is shown and what is not whole in it.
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

    Bench& bench_;
    QBoxLayout* row_ = nullptr;
    FlowLayout* besideSlider_ = nullptr;
    QSlider* slider_ = nullptr;
    QSpinBox* kept_ = nullptr;
    QLabel* line_ = nullptr;
};

} // namespace analysis
