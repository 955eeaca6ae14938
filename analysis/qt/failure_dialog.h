// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/failure_choices.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace analysis {

// "On failure…": what a failing frame sets off, each on or off, and below
// them what the last failures set off (`log`, oldest first). OK takes a
// command only when it splits into words (SplitArguments); else the dialog
// says why under it and stays.
class FailureDialog : public QDialog {
    Q_OBJECT
public:
    FailureDialog(const FailureChoices& current, const QString& dataFolder, const QStringList& log,
                  QWidget* parent = nullptr);

    // What OK took.
    const FailureChoices& choices() const { return choices_; }
    void accept() override;

private:
    QWidget* saveRow();
    QWidget* commandRow();
    void chooseFolder();

    QCheckBox* beep_ = nullptr;
    QCheckBox* stop_ = nullptr;
    QCheckBox* save_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QCheckBox* run_ = nullptr;
    QLineEdit* command_ = nullptr;
    QSpinBox* timeLimit_ = nullptr;
    QCheckBox* publish_ = nullptr;
    QLabel* problem_ = nullptr;
    FailureChoices choices_;
};

} // namespace analysis
