// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace boardlink {

// The six routines of the board-link library that the scope calls. The window
// talks to the board only through this, so tests can put a recording fake here.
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

    // Not routines of the library, but what the window tells the person:

    // The caller is done for now, so bytes a link keeps back must go to the board.
    virtual void flush() { }

    // Where a port leads and how it is.
    struct PortState {
        std::string device; // where COMn leads now
        std::string source; // why: "--port", "ELEXS_COM4", "your choice", "default"
        bool open = false; // it is the open port
        std::string settings; // the text it was opened with
        std::string failure; // why its last open failed, with the fix; empty when it did not
        std::string lost; // "/dev/ttyUSB0 went away at 12:03:07" while it is gone; else empty
        std::string back; // "back at 12:03:15" after it was opened again; else empty
    };
    virtual PortState portState(int /*port*/) const { return {}; }

    // Each open that failed since the last call, in words: the port, the device, why, and the fix.
    virtual std::vector<std::string> takeOpenFailures() { return {}; }

    // Whether the last cycle's answer was that cycle's alone. False when the
    // link has seen that its frame may hold a piece of another answer: bytes
    // past the answer's 513, bytes there before the request went, or an
    // earlier answer that was still owed.
    virtual bool answerInStep() const { return true; }

    // Whether the open port's device went away (pulled, hung up) since it was opened.
    virtual bool lost() const { return false; }
    // Once a lost device is back, opens that same device again with the
    // settings of its last open; true when it did. Never called during a cycle.
    virtual bool reopen() { return false; }
};

} // namespace boardlink
