// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/panel.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_surface.h"
class FakePanel : public panel::EntryDisplay, public panel::ValueList {
public:
    QString label = QStringLiteral("Label1");
    QString textField = QStringLiteral("Text1");
    QStringList list;
    int selected = -1;
    QString field = QStringLiteral("Combo1");
    RecordingSurface surface;

    void setLabel(const QString& t) override { label = t; }
    void setText(const QString& t) override { textField = t; }
    QString text() const override { return textField; }
    void append(const QStringList& texts) override { list += texts; }
    void selectFirst() override
    {
        selected = 0;
        field = list.value(0);
    }
};
