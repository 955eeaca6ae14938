// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/history.h"
#include "analysis/measure.h"
#include "analysis/spectrum.h"
#include "analysis/trigger.h"

#include <QWidget>

#include <chrono>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QScatterSeries;
class QSlider;
class QSpinBox;
class QTableWidget;
class QValueAxis;
class QChartView;

namespace analysis {

class PolylineItem;
class TraceView;

// "Korvane Scope – Analysis": the frames of the acquisition with a trigger,
// measurements, cursors, zoom, a spectrum and a way back through the last
// frames. It only listens: nothing of the main window changes with it.
class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisWindow(QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // A frame as acquired (Start or Auto); `suspect`: samples of it that may be another answer's.
    void takeFrame(std::chrono::system_clock::time_point at, long number, std::span<const std::int16_t> samples,
                   int suspect);

    // What Ctrl+C copies: one measurement a line.
    QString measurementsText() const;
    const FrameSpectrum& spectrum() const { return spectrum_; }
    const std::vector<std::int16_t>& shownFrame() const { return shown_; }
    const History& history() const { return history_; }
    bool shownTriggered() const { return triggered_; }
    void setTriggerSettings(const TriggerSettings& settings);
    void setSpectrumSettings(const SpectrumSettings& settings);
    void setSampleRate(double hz);
    TraceView* traceView() const { return trace_; }
    // Shows frame i of the history (0 the oldest), or the newest with -1.
    void showHistoryFrame(int index);

signals:
    // Single armed while "Auto" is not running, and Single has its frame.
    void startAutoRequested();
    void stopAutoRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void loadSettings();
    void saveSettings() const;
    void triggerChanged();
    void redraw();
    void drawSpectrum();
    void updateCursorText();
    void updateHistoryText();
    void exportFrames(bool all);

    Trigger trigger_;
    SpectrumSettings spectrumSettings_;
    SpectrumAnalyser analyser_;
    History history_;
    std::vector<std::int16_t> raw_; // the frame shown, as the board sent it: what is measured
    int rawSuspect_ = 0; // its samples that may be another answer's
    std::vector<std::int16_t> shown_; // the same, aligned on the trigger: what is drawn
    bool triggered_ = false;
    bool haveFrame_ = false;
    bool live_ = true; // the newest frame is shown as it comes
    int shownIndex_ = -1;
    double rate_ = 0;
    Measurements measurements_;
    FrameSpectrum spectrum_;

    TraceView* trace_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* cursorText_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* spectrumView_ = nullptr;
    PolylineItem* spectrumLine_ = nullptr;
    QScatterSeries* peakSeries_ = nullptr;
    QValueAxis* binAxis_ = nullptr;
    QValueAxis* levelAxis_ = nullptr;
    QLabel* peaksText_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* edge_ = nullptr;
    QSpinBox* level_ = nullptr;
    QSpinBox* position_ = nullptr;
    QDoubleSpinBox* rateBox_ = nullptr;
    QComboBox* windowFn_ = nullptr;
    QComboBox* scale_ = nullptr;
    QCheckBox* removeDc_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* historyText_ = nullptr;
    QSpinBox* historySize_ = nullptr;
};

} // namespace analysis
