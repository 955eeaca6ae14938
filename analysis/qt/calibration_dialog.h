// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace analysis {

// "Calibration": the analysis window's counts in a unit of the person's own,
// or off (counts). OK takes the entries only as ReadEntries reads them; else
// the dialog says what is wrong under them, on the entry that is, and stays.
class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalibrationDialog(const Calibration& current, QWidget* parent = nullptr);

    // What OK took.
    const Calibration& calibration() const { return calibration_; }
    void accept() override;

private:
    void onChanged(bool on);

    QCheckBox* on_ = nullptr;
    QLineEdit* gain_ = nullptr;
    QLineEdit* offset_ = nullptr;
    QLineEdit* unit_ = nullptr;
    QLabel* problem_ = nullptr;
    Calibration calibration_;
};

} // namespace analysis
