// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/url.h"

#include <gtest/gtest.h>

namespace {

struct GoodUrl {
    const char* name;
    const char* text;
    mqtt::Use use;
    bool tls;
    const char* user;
    const char* password;
    bool hasPassword;
    const char* host;
    int port;
    const char* base;
};
const GoodUrl kGoodUrls[] = {
    {"plain, default port", "mqtt://broker.lab/rig/7", mqtt::Use::Publish, false, "", "", false, "broker.lab", 1883,
     "rig/7"},
    {"tls, default port", "mqtts://broker.lab/rig", mqtt::Use::Publish, true, "", "", false, "broker.lab", 8883, "rig"},
    {"port given", "mqtt://10.0.0.5:2883/chamber", mqtt::Use::Publish, false, "", "", false, "10.0.0.5", 2883,
     "chamber"},
    {"user only", "mqtt://ann@h/b", mqtt::Use::Publish, false, "ann", "", false, "h", 1883, "b"},
    {"user and password", "mqtts://ann:s3cret@h:9/b", mqtt::Use::Publish, true, "ann", "s3cret", true, "h", 9, "b"},
    {"empty password", "mqtt://ann:@h/b", mqtt::Use::Publish, false, "ann", "", true, "h", 1883, "b"},
    {"percent-encoded @ and : in the password", "mqtt://ann:a%40b%3Ac@h/b", mqtt::Use::Publish, false, "ann", "a@b:c",
     true, "h", 1883, "b"},
    {"an @ in the password as typed", "mqtt://ann:a@b@h/b", mqtt::Use::Publish, false, "ann", "a@b", true, "h", 1883,
     "b"},
    {"ipv6", "mqtt://[::1]:1884/b", mqtt::Use::Publish, false, "", "", false, "::1", 1884, "b"},
    {"scheme in capitals", "MQTT://h/b", mqtt::Use::Publish, false, "", "", false, "h", 1883, "b"},
    {"+ for one level", "mqtt://h/lab/+", mqtt::Use::Subscribe, false, "", "", false, "h", 1883, "lab/+"},
    {"# for the rest", "mqtt://h/lab/#", mqtt::Use::Subscribe, false, "", "", false, "h", 1883, "lab/#"},
    {"+ in the middle", "mqtt://h/lab/+/chamber", mqtt::Use::Subscribe, false, "", "", false, "h", 1883,
     "lab/+/chamber"},
};

class GoodUrls : public ::testing::TestWithParam<GoodUrl> { };

TEST_P(GoodUrls, AreReadIntoTheirParts)
{
    const GoodUrl& c = GetParam();
    const auto read = mqtt::ParseBrokerUrl(QString::fromUtf8(c.text), c.use);
    ASSERT_TRUE(std::holds_alternative<mqtt::BrokerUrl>(read)) << std::get<QString>(read).toStdString();
    const mqtt::BrokerUrl& url = std::get<mqtt::BrokerUrl>(read);
    EXPECT_EQ(url.tls, c.tls);
    EXPECT_EQ(url.user, c.user);
    EXPECT_EQ(url.password, c.password);
    EXPECT_EQ(url.hasPassword, c.hasPassword);
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.base, c.base);
    EXPECT_EQ(mqtt::Shown(url).contains(QLatin1String("s3cret")), false) << "the password is never shown";
}

INSTANTIATE_TEST_SUITE_P(Url, GoodUrls, ::testing::ValuesIn(kGoodUrls), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

struct BadUrl {
    const char* name;
    const char* text;
    mqtt::Use use;
    const char* says;
};
const BadUrl kBadUrls[] = {
    {"another scheme", "http://h/b", mqtt::Use::Publish, "is not an address of an MQTT broker"},
    {"no scheme", "h:1883/b", mqtt::Use::Publish, "is not an address of an MQTT broker"},
    {"no host", "mqtt:///b", mqtt::Use::Publish, "names no host"},
    {"no topic", "mqtt://h", mqtt::Use::Publish, "names no topic"},
    {"a slash and no topic", "mqtt://h:1883/", mqtt::Use::Publish, "names no topic"},
    {"port zero", "mqtt://h:0/b", mqtt::Use::Publish, "the port is a number from 1 to 65535"},
    {"port too big", "mqtt://h:65536/b", mqtt::Use::Publish, "the port is a number from 1 to 65535"},
    {"port not a number", "mqtt://h:web/b", mqtt::Use::Publish, "the port is a number from 1 to 65535"},
    {"port signed", "mqtt://h:+80/b", mqtt::Use::Publish, "the port is a number from 1 to 65535"},
    {"empty port", "mqtt://h:/b", mqtt::Use::Publish, "the port is a number from 1 to 65535"},
    {"empty user", "mqtt://:pw@h/b", mqtt::Use::Publish, "the user name before @ is empty"},
    {"empty level", "mqtt://h/lab//b", mqtt::Use::Subscribe, "a level of the topic is empty"},
    {"trailing slash", "mqtt://h/lab/", mqtt::Use::Publish, "a level of the topic is empty"},
    {"wildcard to publish to", "mqtt://h/lab/+", mqtt::Use::Publish, "a board publishes under a topic without + or #"},
    {"# to publish to", "mqtt://h/#", mqtt::Use::Publish, "a board publishes under a topic without + or #"},
    {"+ inside a level", "mqtt://h/lab+/b", mqtt::Use::Subscribe, "stand for whole levels"},
    {"# not last", "mqtt://h/lab/#/b", mqtt::Use::Subscribe, "stand for whole levels"},
    {"the broker's own topics", "mqtt://h/$SYS/b", mqtt::Use::Subscribe, "the broker's own"},
    {"unclosed ipv6", "mqtt://[::1/b", mqtt::Use::Publish, "is not an address of an MQTT broker"},
    // Each would reach libmosquitto cut short at the NUL: no client id at all,
    // another user, another password.
    {"NUL in the client id", "mqtt://h/lab/b1?client=%00x", mqtt::Use::Publish, "may hold a NUL character"},
    {"NUL in the user", "mqtt://scope%00x:pw@h/lab/b1", mqtt::Use::Publish, "may hold a NUL character"},
    {"NUL in the password", "mqtt://scope:pw%00x@h/lab/+", mqtt::Use::Subscribe, "may hold a NUL character"},
};

class BadUrls : public ::testing::TestWithParam<BadUrl> { };

TEST_P(BadUrls, AreRefusedWithTheReason)
{
    const BadUrl& c = GetParam();
    const auto read = mqtt::ParseBrokerUrl(QString::fromUtf8(c.text), c.use);
    ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.text << " was taken";
    const std::string said = std::get<QString>(read).toStdString();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_NE(said.find(c.text), std::string::npos) << "names what was given: " << said;
}

INSTANTIATE_TEST_SUITE_P(Url, BadUrls, ::testing::ValuesIn(kBadUrls), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// A NUL typed (or pasted) into the host or the topic would end it there: a
// client of another broker, or a board publishing under another topic.
TEST(Url, ANulInTheHostOrTopicIsRefused)
{
    for (const qsizetype at : {9, 16}) { // in "broker", in "lab"
        QString text = QStringLiteral("mqtt://broker/lab/b1");
        text.insert(at, QChar(0));
        const auto read = mqtt::ParseBrokerUrl(text, mqtt::Use::Publish);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << "a NUL at " << at << " was taken";
        EXPECT_TRUE(std::get<QString>(read).contains(QLatin1String("may hold a NUL character")))
            << std::get<QString>(read).toStdString();
    }
}

mqtt::BrokerUrl read(const char* text, mqtt::Use use = mqtt::Use::Publish)
{
    return std::get<mqtt::BrokerUrl>(mqtt::ParseBrokerUrl(QString::fromUtf8(text), use));
}

TEST(Url, ThePublishersClientIdIsTheBoardsOwnFromRunToRun)
{
    const std::string id = mqtt::PublisherClientId(read("mqtt://ann:pw@h/lab/rig1"));
    EXPECT_EQ(id, mqtt::PublisherClientId(read("mqtt://bob:other@h:1883/lab/rig1")))
        << "the same board on the same broker, whoever logs in";
    EXPECT_NE(id, mqtt::PublisherClientId(read("mqtt://h/lab/rig2")));
    EXPECT_NE(id, mqtt::PublisherClientId(read("mqtt://h2/lab/rig1")));
    EXPECT_NE(id, mqtt::PublisherClientId(read("mqtt://h:1884/lab/rig1")));
    EXPECT_LE(id.size(), 23u) << "every broker takes 23 characters";
    EXPECT_EQ(mqtt::PublisherClientId(read("mqtt://h/lab/rig1?client=chamber%2D3")), "chamber-3");
}

TEST(Url, ShownWithoutThePasswordAndDefaultPort)
{
    EXPECT_EQ(mqtt::Shown(read("mqtt://ann:pw@h:1883/lab/rig1")), QStringLiteral("mqtt://ann@h/lab/rig1"));
    EXPECT_EQ(mqtt::Shown(read("mqtts://[::1]:1883/b")), QStringLiteral("mqtts://[::1]:1883/b"));
}

TEST(Url, TopicsNameTheirBoard)
{
    struct Case {
        const char* topic;
        const char* board;
        bool frame, status;
    } const cases[] = {
        {"lab/rig1/frame", "lab/rig1", true, false},
        {"lab/rig1/status", "lab/rig1", false, true},
        {"lab/rig1/other", "", false, false},
        {"frame", "", false, false},
        {"/frame", "", false, false},
    };
    for (const Case& c : cases) {
        const mqtt::TopicOf of = mqtt::ReadTopic(c.topic);
        EXPECT_EQ(of.board, of.frame || of.status ? c.board : "") << c.topic;
        EXPECT_EQ(of.frame, c.frame) << c.topic;
        EXPECT_EQ(of.status, c.status) << c.topic;
    }
    EXPECT_EQ(mqtt::Filters("lab/+"), (std::vector<std::string>{"lab/+/frame", "lab/+/status"}));
    EXPECT_EQ(mqtt::Filters("lab/#"), (std::vector<std::string>{"lab/#"}));
}

} // namespace
