// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A broker's address as a person types it, to publish (its first byte even)
// or to watch: refused with a reason, or taken with a host, a port, a topic
// and a client id that a broker accepts.

#include "fuzz/require.h"
#include "mqtt/url.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    if (size == 0)
        return 0;
    const mqtt::Use use = data[0] % 2 == 0 ? mqtt::Use::Publish : mqtt::Use::Subscribe;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const auto read = mqtt::ParseBrokerUrl(text, use);
    if (const auto* why = std::get_if<QString>(&read)) {
        Require(!why->isEmpty(), "a refused address says why");
        return 0;
    }
    const auto& url = std::get<mqtt::BrokerUrl>(read);
    Require(!url.host.empty(), "an address names a host");
    Require(url.port >= 1 && url.port <= 65535, "the port is one TCP has");
    Require(!url.base.empty() && !url.base.starts_with('$'), "the topic is one a client may use");
    Require(use == mqtt::Use::Subscribe || url.base.find_first_of("+#") == std::string::npos,
            "a board publishes under a topic without wildcards");
    Require(url.hasPassword || url.password.empty(), "a password only when one is given");
    Require(!url.user.empty() || !url.hasPassword, "a password only with a user");
    // libmosquitto takes each as a C string: a NUL in one would end it early,
    // and the client would connect elsewhere, as someone else, or not at all.
    for (const std::string* part : {&url.host, &url.user, &url.password, &url.base, &url.clientId})
        Require(part->find('\0') == std::string::npos, "no part of an address holds a NUL");
    Require(!mqtt::PublisherClientId(url).empty(), "a publisher has a client id");
    Require(!mqtt::Filters(url.base).empty(), "a watcher subscribes to something");
    return 0;
}
