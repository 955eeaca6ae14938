// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/table_file.h"

#include "files/writing.h"

namespace files {

panel::Outcome TableFile::open(const QString& path, const QByteArray& header)
{
    path_ = path;
    if (path.isEmpty())
        return WriteToStandardOutput(header);
    return file_.open(path, header);
}

panel::Outcome TableFile::append(const QByteArray& row)
{
    if (path_.isEmpty())
        return WriteToStandardOutput(row);
    return file_.append(row);
}

} // namespace files
