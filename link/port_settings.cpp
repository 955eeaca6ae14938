// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_settings.h"

#include <cctype>
#include <cstdlib>

namespace boardlink {
namespace {

// Reads a whole decimal number of at most 7 digits at pos; false when there is none.
bool number(const std::string& t, std::size_t& pos, int& out)
{
    const std::size_t start = pos;
    long v = 0;
    while (pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos])) && pos - start < 7)
        v = v * 10 + (t[pos++] - '0');
    if (pos == start || (pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos]))))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool expect(const std::string& t, std::size_t& pos, char c)
{
    if (pos >= t.size() || t[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

std::optional<PortSettings> ParsePortSettings(const std::string& text)
{
    std::string t;
    for (char c : text)
        if (c != ' ')
            t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    PortSettings s;
    std::size_t pos = 0;
    if (t.compare(0, 3, "COM") != 0)
        return std::nullopt;
    pos = 3;
    if (!number(t, pos, s.port) || s.port < 1 || !expect(t, pos, ':'))
        return std::nullopt;
    if (!number(t, pos, s.baud) || s.baud <= 0 || !expect(t, pos, ','))
        return std::nullopt;
    if (pos >= t.size() || (t[pos] != 'N' && t[pos] != 'E' && t[pos] != 'O'))
        return std::nullopt;
    s.parity = t[pos++];
    if (!expect(t, pos, ',') || !number(t, pos, s.dataBits) || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    if (!expect(t, pos, ',') || !number(t, pos, s.stopBits) || (s.stopBits != 1 && s.stopBits != 2))
        return std::nullopt;
    if (pos != t.size())
        return std::nullopt;
    return s;
}

} // namespace boardlink
