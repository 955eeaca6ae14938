// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace files {

// The one directory of the data files. Names are matched without regard to
// letter case, so "indexCh2.dat" and "indexCH2.dat" are one data file. Should
// several case variants of a name be on disk (copied in, or left by another
// program), reading takes the one written last, and writing replaces them all
// with one file.
class DataDir {
public:
    explicit DataDir(QString path)
        : path_(std::move(path))
    {
    }

    const QString& path() const { return path_; }
    bool exists() const;

    // Why the directory cannot hold the data files, in words ("does not exist",
    // "is not a directory"); empty when it can.
    QString problem() const;
    // Whether this user may create files in it (a file is replaced by writing
    // its new text beside it first).
    bool writable() const;

    // The paths on disk whose names equal the given one but for letter case,
    // the one written last first.
    QStringList variants(const QString& name) const;
    // The path the name stands for: the variant written last, else the name as given.
    QString resolve(const QString& name) const;

    // A data name is a plain file in this directory, or nothing. What stands
    // there instead, in words ("index.dat is a link to ~/notes.txt; data files
    // must be plain files"); empty for a plain file or nothing at all. Links
    // are not followed: a data name never leads out of the directory.
    static QString notAPlainFile(const QString& path);

private:
    QString path_;
};

} // namespace files
