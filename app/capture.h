// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/devices.h"

#include <QString>

namespace app {

// korvane-scope --capture: opens the port as the window does at load (COM4,
// else COM3), runs `count` cycles as "Start" makes them, one every
// `intervalMs` (back to back at 0), writes each frame as a recording row to
// the file (or to standard output when it is empty), closes the port. Needs no
// display. Ctrl+C or SIGTERM ends it after the cycle under way, the file whole.
// Exit status: 0 done, 1 the file could not be written, 3 no port opened.
int RunCapture(const boardlink::PortMap& map, const std::string& deviceRoot, long count, int intervalMs,
               const QString& output);

} // namespace app
