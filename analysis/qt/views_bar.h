// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QSpinBox;

namespace analysis {

// The bench views' controls: the mean of the last frames, the persistence,
// the waterfall, the reference kept, saved and loaded, a recording opened
// (with how far its reading has come), the limits and mask each frame is
// judged by, and the trend: whether it is shown, of which quantity, over what
// span. What a view shows is the bench's; the files and the limits' dialog
// are the window's, asked for by the signals.
class ViewsBar : public QWidget {
    Q_OBJECT
public:
    explicit ViewsBar(Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    QProgressBar* progress() const { return progress_; }

signals:
    void saveReferenceAsked();
    void loadReferenceAsked();
    void openRecordingAsked();
    void limitsAsked();

private:
    QWidget* buildTrendControls();

    Bench& bench_;
    QSpinBox* average_ = nullptr;
    QCheckBox* persistence_ = nullptr;
    QCheckBox* waterfall_ = nullptr;
    QCheckBox* trend_ = nullptr;
    QComboBox* trendQuantity_ = nullptr;
    QComboBox* trendSpan_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace analysis
