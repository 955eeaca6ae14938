// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/frame.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <variant>

namespace mqtt {

// A frame on the wire: {"time": "2026-12-14T12:03:07.412", "frame": 17,
// "missing": 0, "samples": [133, 139, ...]}, the time local with
// milliseconds as a recording row has it, the 513 samples with -1 where none
// came, and "suspect": n after them when the link saw the answer out of step.
QByteArray FrameJson(const values::Frame& frame);
// A time as the payloads write it: "2026-12-14T12:03:07.412", local, with milliseconds.
QByteArray JsonTime(std::chrono::system_clock::time_point at);

// A frame read back; nothing when the payload is not one (not JSON, a field
// missing or of another kind, not 513 samples, a sample or a count out of
// range): a watcher skips it and counts it.
std::optional<values::Frame> ReadFrameJson(const QByteArray& payload);

// The same, or why the payload is not a frame, in words for the note that
// counts the payloads skipped.
std::variant<values::Frame, QString> ParseFrameJson(const QByteArray& payload);

} // namespace mqtt
