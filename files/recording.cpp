// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/recording.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include "values/record.h"

namespace files {

QByteArray RecordingHeader()
{
    QByteArray header("time,frame,missing");
    for (int i = 0; i < values::kSamples; ++i)
        header += ",s" + QByteArray::number(i);
    // Last, so that readers of the columns before it by their place read on as they did.
    return header + ",suspect\n";
}

QByteArray RecordingRow(std::chrono::system_clock::time_point at, long number, int missing,
                        std::span<const std::int16_t> samples, int suspect)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    QByteArray row = QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs).toLatin1();
    row += ',' + QByteArray::number(static_cast<qlonglong>(number)) + ',' + QByteArray::number(missing);
    row.reserve(row.size() + static_cast<qsizetype>(samples.size()) * 4 + 8);
    for (std::int16_t v : samples) {
        row += ',';
        row += QByteArray::number(v);
    }
    return row + ',' + QByteArray::number(suspect) + '\n';
}

panel::Outcome Recording::failure(const QString& reason)
{
    file_.close();
    return panel::Outcome::Failed(
        QCoreApplication::translate("files", "The recording to %1 stopped: %2. The %3 frames written before are kept.")
            .arg(path_, reason)
            .arg(rows_));
}

panel::Outcome Recording::open(const QString& path)
{
    path_ = path;
    rows_ = 0;
    file_.setFileName(path);
    if (QFileInfo(path).isDir())
        return failure(QCoreApplication::translate("files", "it is a directory"));
    // Unbuffered: a row is on its way to the disk when append() returns, and a
    // short write (a full disk) shows in write()'s count.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return failure(file_.errorString());
    if (file_.size() == 0) {
        const QByteArray header = RecordingHeader();
        if (file_.write(header) != header.size())
            return failure(file_.errorString());
    }
    return panel::Outcome::Done();
}

panel::Outcome Recording::append(const QByteArray& row)
{
    if (!file_.isOpen())
        return failure(QCoreApplication::translate("files", "the file is not open"));
    const qint64 at = file_.size();
    if (file_.write(row) != row.size()) {
        const QString reason = file_.errorString();
        file_.resize(at); // no half row at the end
        return failure(reason.isEmpty() ? QCoreApplication::translate("files", "the disk is full") : reason);
    }
    ++rows_;
    return panel::Outcome::Done();
}

} // namespace files
