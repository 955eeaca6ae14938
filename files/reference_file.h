// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"
#include "panel/outcome.h"

#include <QString>

namespace files {

// A reference trace on disk: a recording of one row (its header, then the
// frame), so that any reader of recordings opens it too.
panel::Outcome WriteReference(const QString& path, const RecordedFrame& frame);
// A reference's first frame is within this many bytes of its start (its
// header and one row of about 2 KiB, or a session's first frame).
inline constexpr qint64 kReferenceBytes = 64 * 1024;

// The first frame of a recording (or session) as the reference; no more of
// the file is read.
panel::Outcome ReadReference(const QString& path, RecordedFrame& frame);

} // namespace files
