// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"

#include <QSpinBox>

namespace analysis {

// The trigger's level: its value stays in the board's counts (what the
// trigger, the setup and the settings hold), shown and typed in the
// calibration's unit with the locale's decimal mark. An arrow steps one
// count, up in the unit whichever way the gain goes.
class LevelBox : public QSpinBox {
public:
    explicit LevelBox(QWidget* parent = nullptr);

    void setCalibration(const Calibration& calibration);
    void stepBy(int steps) override;

protected:
    QString textFromValue(int counts) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

private:
    QString typed(const QString& text) const;

    Calibration calibration_;
};

} // namespace analysis
