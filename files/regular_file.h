// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <variant>

namespace files {

// Opens `path` to read it, only when it is a regular file on a disk: a FIFO,
// a device, a folder, or a file the kernel makes up as it is read (/proc,
// /sys) is refused before a byte of it is read, and a FIFO without a writer
// does not hold up the open. The descriptor (close-on-exec, its reads
// blocking as usual), or the reason for the person: "it is not a regular
// file (a FIFO, a device or a folder)".
std::variant<int, QString> OpenRegularFile(const QString& path);

} // namespace files
