// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>
#include <string>

namespace mqtt {

// A failing frame, as BASE/alarm says it: when it ended, its number, the
// limit it failed first (a quantity's name as setups write it, "frequency",
// or "mask"), the frame's value there (in the readings' unit; none when it
// had none), and the failure in words.
struct Alarm {
    std::chrono::system_clock::time_point at;
    long frame = 0;
    std::string limit;
    std::optional<double> value;
    std::string text;
};

// {"time": "2026-12-14T12:03:07.412", "frame": 17, "limit": "frequency",
// "value": 1012.3, "text": "frequency 1012.30 Hz is above 1005 Hz"}: the
// time as a frame's payload has it (frame_json.h), the value the shortest
// number that reads back the same, or null.
QByteArray AlarmJson(const Alarm& alarm);

} // namespace mqtt
