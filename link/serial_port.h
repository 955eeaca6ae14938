// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_settings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace boardlink {

// A serial device (termios; pseudo-terminals too) held for exclusive use: the
// transport under the board routines. Every call returns at once or within
// the time it is given; what went wrong comes back as a value, never printed.
class SerialPort {
public:
    using Duration = std::chrono::nanoseconds;

    // Why an open failed: the errno of open() for NoDevice, else the stage.
    struct OpenResult {
        enum Kind { Opened, NoDevice, NotTerminal, Held, SettingsRefused } kind = Opened;
        int error = 0;
        explicit operator bool() const { return kind == Opened; }
    };
    enum class Io { Done, Timeout, Gone };

    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens without following the device's owner into a controlling terminal,
    // locks it against every other program that asks (flock) and against plain
    // opens (TIOCEXCL), and sets exactly the given settings.
    OpenResult open(const std::string& path, const PortSettings& settings);
    // Gives the device back: the exclusive mark is cleared first, since the
    // kernel keeps it for as long as anyone else holds the terminal.
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Appends what the device has (at most `room` bytes), waiting up to
    // `timeout` for the first. Timeout: nothing came; Gone: hung up or pulled.
    Io read(std::vector<std::uint8_t>& into, std::size_t room, Duration timeout);
    // Writes what the output queue takes, waiting up to `timeout` for room when
    // it is full; `written` says how much went. Timeout: the queue stayed full.
    Io write(const std::uint8_t* data, std::size_t size, Duration timeout, std::size_t& written);

    // Bytes received and not yet read; bytes written and not yet on the wire
    // (a pseudo-terminal always says 0: it keeps no queue of its own).
    std::size_t inputWaiting() const;
    std::size_t outputQueued() const;
    // Waits until the output queue is empty, at most `bound`; true when it is.
    bool drain(Duration bound) const;
    void discardInput() const;
    void discardOutput() const;

    // How long one byte takes on the wire with the open settings.
    Duration byteTime() const;

    // Whether a serial port runs at this rate at all.
    static bool runsAt(int baud);

private:
    int fd_ = -1;
    PortSettings settings_;
};

} // namespace boardlink
