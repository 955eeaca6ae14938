// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/data_dir.h"
#include "panel/outcome.h"
#include "panel/panel.h"
#include "values/stores.h"

#include <QSaveFile>
#include <QString>

namespace files {

using panel::EntryDisplay;
using panel::Outcome;

// "17-128": the index, a hyphen, then the value text exactly as given.
QString EntryLine(int index, const QString& value);

void ShowEntry(EntryDisplay& display, int index, const QString& value);

// ShowEntry for indexes 1..last with the text form of ValueTexts(index).
void ShowEntries(EntryDisplay& display, int last, const values::DynamicStore& valueTexts);

// Puts the whole text of a data file into Text1: one character per byte, line
// ends included. Of a file longer than kShownBytes, only the lines that fit are
// read and shown, then a mark with the number of bytes not shown.
inline constexpr qsizetype kShownBytes = 64 * 1024;
Outcome ShowFileText(EntryDisplay& display, const DataDir& dir, const QString& name);

// A data file being written: open, one WriteEntry per entry, close. The new
// text replaces the old file only when close succeeds, so a failed write
// leaves the previous file as it was.
class EntryFile {
public:
    EntryFile(const DataDir& dir, const QString& name);

    Outcome open();
    // ShowEntry, then the text read back from Text1 becomes the next line.
    void WriteEntry(EntryDisplay& display, int index, const QString& value);
    Outcome close();

private:
    Outcome failure(const QString& reason) const;

    const DataDir& dir_;
    QString name_;
    QString path_;
    QSaveFile file_;
    QByteArray text_;
};

} // namespace files
