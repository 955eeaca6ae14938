// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/outcome.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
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
    // Counts as they came: the session says nothing of a calibration.
    bool none() const { return gain == 1 && offset == 0 && unit.isEmpty(); }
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
// A zip's directory comes last, so each frame goes to a spool beside the
// session (".NAME.frames") as it comes: memory stays that of one frame, and a
// failed write (a full disk) is said at that frame, the archive then made of
// the frames before it. The archive is made at close, replacing the named file
// at once: a capture stopped by a signal still closes it whole. The spool is
// locked as a recording is, so two programs never write one session.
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
    bool isOpen() const { return fd_ >= 0; }
    long frames() const { return frames_; }

private:
    panel::Outcome refuse(const QString& reason);
    panel::Outcome openSpool();
    // The archive of the frames spooled; empty when written, else why not.
    QString writeArchive();
    void dropSpool();

    QString path_, spool_;
    SessionOptions options_;
    int fd_ = -1;
    std::vector<float> frame_; // one frame as the archive keeps it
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
// The channel's name as a session names it: sigrok's tools take every analog
// channel for volts DC, whatever the file says, so the name says the unit
// whenever it is not volts: "CH1 (counts)", "CH1 (mV)", "CH1".
QString SessionChannelLabel(const SessionOptions& options);
// "1 kHz", "2500 Hz": a rate as the format's own tools write it.
QByteArray SamplerateText(std::uint64_t hz);

// A value a session keeps, back in counts: -1 for NaN (none came), else the
// count the calibration made it from. A value that is no count of the board
// (below 0, past 255, or between two counts by more than float32 could have
// rounded it) is none.
std::optional<std::int16_t> CountOfValue(float value, const Calibration& calibration);

} // namespace files
