// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

namespace boardlink {

// "COMn:baud,parity,databits,stopbits", for instance "COM4:38400,N,8,2".
struct PortSettings {
    int port = 0; // n of COMn, from 1
    int baud = 0;
    char parity = 'N'; // N, E or O
    int dataBits = 8; // 5..8
    int stopBits = 1; // 1 or 2

    // Bits on the wire for one byte: start bit, data, parity, stop bits.
    int frameBits() const { return 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits; }
};

std::optional<PortSettings> ParsePortSettings(const std::string& text);

} // namespace boardlink
