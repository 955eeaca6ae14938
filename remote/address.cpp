// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>

namespace remote {

namespace {

// An IP address as given, or none; `host` the form the server listens on.
bool IpAddress(std::string_view text, std::string& host)
{
    const std::string given(text);
    if (given == "localhost") {
        host = "127.0.0.1";
        return true;
    }
    if (given.find('\0') != std::string::npos)
        return false;
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, given.c_str(), &v4) != 1 && inet_pton(AF_INET6, given.c_str(), &v6) != 1)
        return false;
    host = given;
    return true;
}

} // namespace

std::variant<Address, std::string> ParseAddress(std::string_view text, const analysis::Translator& tr)
{
    Address address;
    std::string_view port = text;
    const std::size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        else if (host.find(':') != std::string_view::npos)
            return analysis::Fill(tr.translate("remote::Address", "an IPv6 address goes in brackets: [%1]:PORT"),
                                  {host});
        if (!IpAddress(host, address.host))
            return analysis::Fill(tr.translate("remote::Address", "'%1' is not an IP address (127.0.0.1, [::1]...)"),
                                  {host});
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value > 65535)
        return analysis::Fill(tr.translate("remote::Address", "'%1' is not a TCP port (0 to 65535)"), {port});
    address.port = static_cast<std::uint16_t>(value);
    return address;
}

bool Loopback(const Address& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.host.c_str(), &v6) == 1)
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    return false;
}

std::string ExposedWarning(const Address& address, const analysis::Translator& tr)
{
    return analysis::Fill(tr.translate("remote::Address",
                                       "Warning: remote control on %1 port %2: anyone who can reach it can drive the "
                                       "scope (SCPI has no password). Leave it on 127.0.0.1 and use an SSH tunnel "
                                       "to reach it from elsewhere."),
                          {address.host, std::to_string(address.port)});
}

} // namespace remote
