// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace panel {

// Label1 and Text1: every entry that a command writes or walks is shown in
// both, and a file receives the text read back from Text1.
class EntryDisplay {
public:
    virtual ~EntryDisplay() = default;
    virtual void setLabel(const QString& text) = 0;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// The list of Combo1: texts kept in the order appended.
class ValueList {
public:
    virtual ~ValueList() = default;
    virtual void append(const QStringList& texts) = 0;
    // Selects entry 0 and shows its text in the field, without raising the list edit.
    virtual void selectFirst() = 0;
};

} // namespace panel
