// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A port's settings as the settings file or a person gives them
// ("COM4:38400,N,8,2"): refused, or settings a serial port can have.

#include "link/port_settings.h"
#include "fuzz/require.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const std::optional<boardlink::PortSettings> settings =
        boardlink::ParsePortSettings(std::string(reinterpret_cast<const char*>(data), size));
    if (!settings)
        return 0;
    Require(settings->port >= 1, "ports are COM1 on");
    Require(settings->baud > 0, "a rate is a rate");
    Require(settings->parity == 'N' || settings->parity == 'E' || settings->parity == 'O', "the parity is N, E or O");
    Require(settings->dataBits >= 5 && settings->dataBits <= 8, "5 to 8 data bits");
    Require(settings->stopBits == 1 || settings->stopBits == 2, "1 or 2 stop bits");
    Require(settings->frameBits() >= 7 && settings->frameBits() <= 12, "a byte on the wire is 7 to 12 bits");
    return 0;
}
