// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where --remote listens: a port alone stays on this machine; another address only when named.

#include "remote/address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string given;
    std::string host; // empty: refused
    int port;
    bool loopback;
};
const Case kCases[] = {
    {"PortAlone", "5025", "127.0.0.1", 5025, true},
    {"FreePort", "0", "127.0.0.1", 0, true},
    {"Loopback", "127.0.0.1:6000", "127.0.0.1", 6000, true},
    {"OtherLoopback", "127.1.2.3:6000", "127.1.2.3", 6000, true},
    {"Localhost", "localhost:6000", "127.0.0.1", 6000, true},
    {"Everywhere", "0.0.0.0:5025", "0.0.0.0", 5025, false},
    {"LanAddress", "192.168.1.20:5025", "192.168.1.20", 5025, false},
    {"Ipv6Loopback", "[::1]:5025", "::1", 5025, true},
    {"Ipv6Everywhere", "[::]:5025", "::", 5025, false},
    {"Ipv6WithoutBrackets", "::1:5025", "", 0, false},
    {"HostName", "scope.example:5025", "", 0, false},
    {"PortPastTcp", "65536", "", 0, false},
    {"PortNotANumber", "50x5", "", 0, false},
    {"SignedPort", "+5025", "", 0, false},
    {"NoPort", "127.0.0.1:", "", 0, false},
    {"Empty", "", "", 0, false},
    {"NulInTheAddress", std::string("127.0.0.1\0x:5025", 16), "", 0, false},
};

class Addresses : public ::testing::TestWithParam<Case> { };

TEST_P(Addresses, ReadAsExpected)
{
    const Case& c = GetParam();
    const auto read = remote::ParseAddress(c.given);
    if (c.host.empty()) {
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_FALSE(std::get<std::string>(read).empty());
        return;
    }
    ASSERT_TRUE(std::holds_alternative<remote::Address>(read)) << std::get<std::string>(read);
    const auto& address = std::get<remote::Address>(read);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(remote::Loopback(address), c.loopback);
}

INSTANTIATE_TEST_SUITE_P(Table, Addresses, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Addresses, WarningNamesWhereAndWhatToDoInstead)
{
    const std::string warning = remote::ExposedWarning({"0.0.0.0", 5025});
    EXPECT_NE(warning.find("0.0.0.0 port 5025"), std::string::npos);
    EXPECT_NE(warning.find("anyone who can reach it can drive the scope"), std::string::npos);
    EXPECT_NE(warning.find("SSH tunnel"), std::string::npos);
}

} // namespace
