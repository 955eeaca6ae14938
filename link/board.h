// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace boardlink {

// The six routines of the board-link library that the scope calls. The window
// talks to the board only through this, so tests can put a recording fake here;
// what the link tells about its ports is PortStatus (link/port_status.h).
class Board {
public:
    virtual ~Board() = default;
    // Opens a port from a settings text such as "COM4:38400,N,8,2"; 0 when it did not open.
    virtual std::int16_t OPENCOM(const std::string& settings) = 0;
    virtual void CLOSECOM() = 0;
    virtual void TIMEINIT() = 0;
    virtual void SENDBYTE(std::int16_t value) = 0;
    virtual void DELAY(double milliseconds) = 0;
    // The next byte from the board (0..255), or -1 when none came in time.
    virtual std::int16_t READBYTE() = 0;

    // Not a routine of the library, but part of driving the board: the
    // caller is done for now, so bytes a link keeps back must go to the
    // board. A link that keeps nothing back has nothing to do here.
    virtual void flush() { }
};

} // namespace boardlink
