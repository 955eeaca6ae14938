// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace boardlink {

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

// What the link tells about its ports between cycles, beside the six
// routines: what the window, the port boxes' tooltips, a frame and a capture
// go by. Not routines of the board's library, so a link that drives the
// board says each of these itself; none is guessed for it.
class PortStatus {
public:
    virtual ~PortStatus() = default;

    virtual PortState portState(int port) const = 0;

    // Each open that failed since the last call, in words: the port, the device, why, and the fix.
    virtual std::vector<std::string> takeOpenFailures() = 0;

    // Whether the last cycle's answer was that cycle's alone. False when the
    // link has seen that its frame may hold a piece of another answer: bytes
    // past the answer's 513, bytes there before the request went, or an
    // earlier answer that was still owed.
    virtual bool answerInStep() const = 0;

    // Whether the open port's device went away (pulled, hung up) since it was opened.
    virtual bool lost() const = 0;
    // Once a lost device is back, opens that same device again with the
    // settings of its last open; true when it did. Never called during a cycle.
    virtual bool reopen() = 0;
};

} // namespace boardlink
