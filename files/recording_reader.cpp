// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/recording_reader.h"

#include <QCoreApplication>

#include "files/regular_file.h"

#include <unistd.h>

namespace files {

panel::Outcome RecordingReader::open(const QString& path)
{
    reader_.reset();
    const std::variant<int, QString> opened = OpenRegularFile(path);
    if (const QString* why = std::get_if<QString>(&opened))
        return panel::Outcome::Failed(QCoreApplication::translate("files", "Cannot open %1: %2.").arg(path, *why));
    const int fd = std::get<int>(opened);
    QByteArray head(LongestMagic(), '\0');
    const ssize_t n = ::pread(fd, head.data(), static_cast<std::size_t>(head.size()), 0);
    head.resize(n > 0 ? n : 0);
    std::unique_ptr<FrameReader> reader = FormatOfContent(head)->reader();
    reader->setStop(stop_);
    const panel::Outcome outcome = reader->open(path, fd);
    if (outcome.ok())
        reader_ = std::move(reader);
    return outcome;
}

void RecordingReader::setStop(std::function<bool()> stop)
{
    stop_ = std::move(stop);
    if (reader_)
        reader_->setStop(stop_);
}

QString LimitText(const QString& path, std::size_t limit)
{
    return QCoreApplication::translate("files", "%1 holds more than %2 frames: only the first %2 were opened.")
        .arg(path, QString::number(limit));
}

QString StoppedText(const QString& path, const QString& error)
{
    return QCoreApplication::translate("files", "Reading %1 stopped: %2.").arg(path, error);
}

panel::Outcome ReadRecording(const QString& path, std::size_t limit, std::vector<RecordedFrame>& frames,
                             QStringList& notes, const ReadProgress& progress)
{
    RecordingReader reader;
    if (const panel::Outcome opened = reader.open(path); !opened.ok())
        return opened;
    RecordedFrame frame;
    bool more = true;
    while (more && (more = reader.next(frame))) {
        if (frames.size() == limit) {
            notes << LimitText(path, limit);
            break;
        }
        frames.push_back(std::move(frame));
        if (progress && !progress(reader.bytesRead(), reader.totalBytes()))
            break;
    }
    if (!reader.error().isEmpty())
        notes << StoppedText(path, reader.error());
    if (const QString skipped = reader.skippedText(); !skipped.isEmpty())
        notes << skipped;
    return panel::Outcome::Done();
}

} // namespace files
