// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"
#include "analysis/limit_entries.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace analysis {

// What "Limits…" sets: the limits and the mask, and whether the mean shown
// becomes the reference the mask holds frames to.
struct LimitsChoice {
    Limits limits{};
    MaskSettings mask{};
    bool fromMean = false;
};

// "Limits": a range for any measurement (either end left empty: open) in the
// units its readings have, and the mask's tolerance around the reference in
// counts or in the calibration's unit. OK takes the entries only as a setup
// file would; else the dialog says what is wrong under them, on the entry
// that is, and stays.
class LimitsDialog : public QDialog {
    Q_OBJECT
public:
    // From the limits, mask, rate, calibration and reference the bench has.
    explicit LimitsDialog(const Bench& bench, QWidget* parent = nullptr);

    // What OK took.
    const LimitsChoice& choice() const { return choice_; }
    void accept() override;

private:
    QWidget* buildLimits(const Bench& bench, const LimitEntries& shown);
    QWidget* buildMask(const Bench& bench, const LimitEntries& shown);
    QLineEdit* entryAt(std::size_t entry) const;

    std::array<std::array<QLineEdit*, 2>, kQuantities> ranges_{};
    QLineEdit* tolerance_ = nullptr;
    QComboBox* toleranceIn_ = nullptr;
    QCheckBox* fromMean_ = nullptr;
    QLabel* problem_ = nullptr;
    LimitsChoice choice_;
};

} // namespace analysis
