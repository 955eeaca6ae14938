// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/devices.h"

#include <QProcess>

#include <memory>

namespace app {

// korvane-scope --demo: the board simulator installed beside the program (or
// on the PATH) on a pseudo-terminal, paced like the real board. Its device is
// the process's "device" property; it ends with the returned process (and with
// the program). Null, with the reason on standard error, when it did not start.
std::unique_ptr<QProcess> StartDemoBoard();

// The same, with COM4 of `ports` pointed at it (for the window, and for
// --capture --demo).
std::unique_ptr<QProcess> StartDemoBoardAsCom4(boardlink::PortMap& ports);

} // namespace app
