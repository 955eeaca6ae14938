// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/outcome.h"

#include <QByteArray>
#include <QString>

namespace files {

// How the files written a frame at a time (recordings, sessions) go to disk
// and say why they stopped: one set of words and one lock for both.

// Why a write failed, in words: "the disk is full", the file-size limit, or
// the system's own words for any other error.
QString WriteErrorWords(int error);

// Writes all of `data`, however many calls it takes; 0, or the errno of the
// write that failed (after any part that went).
int WriteAll(int fd, const char* data, qsizetype size);

// Writes `bytes` to standard output and flushes it there, so that a reader
// at the other end has each row as it comes.
panel::Outcome WriteToStandardOutput(const QByteArray& bytes);

// Locks the open file `fd` (of `path`) against every other writer: flock, and
// a POSIX record lock that tells another program who holds it. Failed, saying
// who holds it, when another program (or another writer in this one) does;
// done on a file system without locks. The locks go when the file is closed.
panel::Outcome LockForWriting(int fd, const QString& path);

// "The recording to PATH stopped: REASON. The N frames written before are
// kept." (or "were lost with it.").
QString WritingStoppedText(const QString& path, const QString& reason, long frames, bool kept);

} // namespace files
