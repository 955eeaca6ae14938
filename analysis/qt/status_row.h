// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace analysis {

class FlowLayout;

// The line over the trace: what the trigger is doing ("Waiting for trigger
// (12 s)", counting on while no frame comes), how many frames the mean holds,
// and while the scope records, "REC 12". What the window says on it (a file
// being opened) stays until the trigger's state changes. The window puts its
// setup's buttons beside it. While frames are judged, a line under it counts
// them, with a reset, says whether the frame shown passed its limits or which
// one it failed, and steps to the previous or next failing frame.
class StatusRow : public QWidget {
    Q_OBJECT
public:
    explicit StatusRow(Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    void setRecordingNote(const QString& note);
    void say(const QString& line);
    QString text() const;
    // "Limits: 1234 tested, 3 failed; limits passed"; empty while nothing is judged.
    QString countsText() const;
    void addBeside(QWidget* widget);

private:
    void showState();
    void showCounts();
    QString verdictText() const;

    Bench& bench_;
    QHBoxLayout* row_ = nullptr;
    FlowLayout* beside_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* countsRow_ = nullptr;
    QLabel* counts_ = nullptr;
    QPushButton* previousFailure_ = nullptr;
    QPushButton* nextFailure_ = nullptr;
    QTimer* clock_ = nullptr;
    QString recordingNote_;
};

} // namespace analysis
