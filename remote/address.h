// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/texts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace remote {

// Where the remote control listens: an IP address of this machine and a TCP port.
struct Address {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5025;
    bool operator==(const Address&) const = default;
};
inline constexpr std::uint16_t kDefaultPort = 5025;

// "[ADDRESS:]PORT": a port alone listens on 127.0.0.1, so that only this
// machine's programs reach the scope unless another address is given. An
// address is an IPv4 or IPv6 address ("[::1]:5025"), or "localhost"; port 0
// takes one the system has free. What is wrong with it, in words, else.
std::variant<Address, std::string> ParseAddress(std::string_view text, const analysis::Translator& translator = {});

// Whether only this machine's programs can reach it (127.0.0.0/8, ::1).
bool Loopback(const Address& address);

// What the program says on standard error when it listens where others can
// reach it: SCPI has no password.
std::string ExposedWarning(const Address& address, const analysis::Translator& translator = {});

} // namespace remote
