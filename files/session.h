// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/outcome.h"

#include <QString>
#include <QTemporaryFile>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct zip;
struct zip_file;

namespace files {

// How a frame's counts become the values a session holds: counts * gain +
// offset, in `unit` (empty: counts as they came).
struct Calibration {
    double gain = 1;
    double offset = 0;
    QString unit;
};

// What a session says of its one analog channel.
struct SessionOptions {
    QString channel = QStringLiteral("CH1");
    std::uint64_t samplerateHz = 0; // 0: none known, and the metadata names none
    Calibration calibration;
};

// The frames of a capture as a sigrok session (version 2): a zip archive
// holding "version", "metadata" (INI) and the channel's samples as
// little-endian float32 in "analog-1-1-N", one frame after another, a missing
// sample NaN. libzip writes it; sigrok's own tools and PulseView read it.
//
// A zip's directory comes last, so the frames are spooled to a hidden file
// beside the session as they come (memory stays that of one chunk), and the
// archive is made from it at close, replacing the named file at once: a
// capture stopped by a signal still closes it whole.
class SessionWriter {
public:
    SessionWriter() = default;
    ~SessionWriter();
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    panel::Outcome open(const QString& path, const SessionOptions& options);
    // One frame: counts 0..255, -1 where none came.
    panel::Outcome append(std::span<const std::int16_t> samples);
    // Writes the archive; the session is there, whole, only after this.
    panel::Outcome close();
    bool isOpen() const { return spool_ != nullptr; }
    long frames() const { return frames_; }

private:
    panel::Outcome fail(const QString& reason);
    panel::Outcome flushChunk();
    panel::Outcome writeArchive();

    QString path_;
    SessionOptions options_;
    std::unique_ptr<QTemporaryFile> spool_;
    std::vector<float> chunk_; // the frames not yet spooled, as the archive keeps them
    std::vector<qint64> chunkEnds_; // where each spooled chunk ends in the spool
    long frames_ = 0;
};

// A session read back a frame at a time through a buffer of one frame, so
// that a session of any size takes the memory of the frames kept. Reads the
// metadata's rate, channel name and (when this program wrote it) calibration.
class SessionReader {
public:
    SessionReader() = default;
    ~SessionReader();
    SessionReader(const SessionReader&) = delete;
    SessionReader& operator=(const SessionReader&) = delete;

    panel::Outcome open(const QString& path);
    // The next frame's values as kept (calibrated, NaN where missing); false
    // at the end, or on a read error (error() says it; empty at the end).
    bool next(std::vector<float>& values);
    const SessionOptions& options() const { return options_; }
    const QString& error() const { return error_; }
    qint64 bytesRead() const { return bytesRead_; }
    qint64 totalBytes() const { return totalBytes_; }

private:
    panel::Outcome readMetadata();
    bool openChunk();
    void closeArchive();

    QString path_, error_;
    SessionOptions options_;
    struct zip* archive_ = nullptr;
    struct zip_file* chunk_ = nullptr;
    std::vector<std::uint64_t> chunks_; // the entries of analog-1-1-N, by N
    std::size_t nextChunk_ = 0;
    std::vector<char> frame_; // one frame's bytes
    qint64 bytesRead_ = 0, totalBytes_ = 0;
};

// Frames in one "analog-1-1-N" file: chunks of about 1 MiB.
inline constexpr int kSessionFramesPerChunk = 512;

// The metadata file of a session with one analog channel.
QByteArray SessionMetadata(const SessionOptions& options);
// "1 kHz", "2500 Hz": a rate as the format's own tools write it.
QByteArray SamplerateText(std::uint64_t hz);

// The name of the chosen output format: the name's ending, unless one is given.
enum class FrameFormat { Csv, Session };
FrameFormat FormatOfName(const QString& path);

} // namespace files
