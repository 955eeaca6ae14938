// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/reference_file.h"

#include "files/export.h"
#include "files/recording_reader.h"

#include <QCoreApplication>

namespace files {

panel::Outcome WriteReference(const QString& path, const RecordedFrame& frame)
{
    return WriteExport(
        path,
        RecordingHeader() +
            RecordingRow(frame.at, frame.number, frame.missing, frame.samples, frame.suspect.value_or(0)));
}

panel::Outcome ReadReference(const QString& path, RecordedFrame& frame)
{
    RecordingReader reader;
    if (const panel::Outcome opened = reader.open(path); !opened.ok())
        return opened;
    // One frame is read, the first: a file whose first row is not one (or
    // that has no row end for a long way) is refused, never read to its end.
    reader.setStop([&reader] { return reader.skipped() > 0 || reader.bytesRead() > kReferenceBytes; });
    if (reader.next(frame))
        return panel::Outcome::Done();
    const QString why = !reader.error().isEmpty() ? reader.error()
        : reader.skipped() > 0                    ? reader.skippedText()
        : reader.stopped()
        ? QCoreApplication::translate("files", "no frame in its first %1 bytes").arg(QString::number(kReferenceBytes))
        : QCoreApplication::translate("files", "it holds no frame");
    return panel::Outcome::Failed(
        QCoreApplication::translate("files", "Cannot take a reference from %1: %2.").arg(path, why));
}

} // namespace files
