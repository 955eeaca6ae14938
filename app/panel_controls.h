// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/panel.h"

#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace app {

class ValueListModel;

// Label1, Text1 and Combo1 as the commands write to them. An operation may put
// a thousand texts into Label1 and Text1, and the window repaints only after
// it anyway: the controls get the last of them when showPending() is called at
// the operation's end. Reading Text1 back inside the operation gives exactly
// what was put there, as the control itself would.
class PanelControls : public panel::EntryDisplay, public panel::ValueList {
public:
    PanelControls(QLabel* label, QLineEdit* text, QComboBox* combo);

    void showPending();

    // panel::EntryDisplay
    void setLabel(const QString& text) override;
    void setText(const QString& text) override;
    QString text() const override;
    // panel::ValueList
    void append(const QStringList& texts) override;
    void selectFirst() override;

private:
    QLabel* label_ = nullptr;
    QLineEdit* text_ = nullptr;
    QComboBox* combo_ = nullptr;
    ValueListModel* list_ = nullptr;
    std::optional<QString> pendingLabel_;
    std::optional<QString> pendingText_;
};

} // namespace app
