// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"
#include "analysis/numbers.h"

#include <QWidget>

class QCategoryAxis;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QScatterSeries;
class QSplitter;
class QValueAxis;

namespace analysis {

class PolylineItem;
class WaterfallView;

// The spectrum of the frame shown as the bench has it: its window function,
// scale and DC, the line of its peaks, the chart, and under it the waterfall
// of the last frames' spectra on the same frequency axis (a click on a row
// shows that row's frame, the pointer says what is there).
class SpectrumPanel : public QWidget {
    Q_OBJECT
public:
    explicit SpectrumPanel(Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    WaterfallView* waterfallView() const { return waterfall_; }
    QChartView* chartView() const { return spectrumView_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLayout* buildControls();
    QChartView* buildChart();
    QWidget* overTheWaterfall(QWidget* chart);
    void change();
    void showSettings();
    void drawSpectrum();
    void drawAxes(int points, double hzPerBin);
    void showWaterfall(Changes changes);
    void alignWaterfall();
    void labelWaterfall(const Axis& frequency, double bins, const QString& frequencyTitle);
    QString waterfallPointText(int row, int bin) const;

    Bench& bench_;
    int leastAtWidth_ = 0; // its rows' least height at the width it has
    QComboBox* windowFn_ = nullptr;
    QComboBox* scale_ = nullptr;
    QCheckBox* removeDc_ = nullptr;
    QLabel* peaksText_ = nullptr;
    QChartView* spectrumView_ = nullptr;
    PolylineItem* spectrumLine_ = nullptr;
    QScatterSeries* peakSeries_ = nullptr;
    QCategoryAxis* binAxis_ = nullptr;
    QValueAxis* levelAxis_ = nullptr;
    QSplitter* split_ = nullptr;
    WaterfallView* waterfall_ = nullptr;
};

} // namespace analysis
