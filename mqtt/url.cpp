// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/url.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace mqtt {
namespace {

QString say(const char* text, const QString& url)
{
    return QCoreApplication::translate("mqtt", text).arg(url);
}

// Each level of BASE: none empty, and + and # only as whole levels (# last).
std::optional<QString> checkLevels(const QString& base, Use use, const QString& url)
{
    const QStringList levels = base.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString& level = levels[i];
        if (level.isEmpty())
            return say(QT_TR_NOOP("'%1': a level of the topic is empty"), url);
        const bool wild = level.contains(QLatin1Char('+')) || level.contains(QLatin1Char('#'));
        if (wild && use == Use::Publish)
            return say(QT_TR_NOOP("'%1': a board publishes under a topic without + or #"), url);
        const bool whole = level == QLatin1String("+") || (level == QLatin1String("#") && i == levels.size() - 1);
        if (wild && !whole)
            return say(QT_TR_NOOP("'%1': + and # stand for whole levels of the topic, # only for the last"), url);
    }
    if (base.startsWith(QLatin1Char('$')))
        return say(QT_TR_NOOP("'%1': topics starting with $ are the broker's own"), url);
    return std::nullopt;
}

} // namespace

std::variant<BrokerUrl, QString> ParseBrokerUrl(const QString& text, Use use)
{
    static const QRegularExpression form(QStringLiteral("^(mqtts?)://(?:([^/]*)@)?(\\[[0-9A-Fa-f:.]+\\]|[^:/?@\\[\\]]*)"
                                                        "(?::([^/]*))?(?:/([^?]*))?(?:\\?client=([^&]+))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return say(QT_TR_NOOP("'%1' is not an address of an MQTT broker: "
                              "mqtt://[user[:password]@]host[:port]/TOPIC (or mqtts://)"),
                   text);
    BrokerUrl url;
    url.tls = m.captured(1).compare(QLatin1String("mqtts"), Qt::CaseInsensitive) == 0;
    url.port = url.tls ? kTlsPort : kPlainPort;
    if (m.hasCaptured(2)) {
        const QString user = m.captured(2);
        const qsizetype colon = user.indexOf(QLatin1Char(':'));
        url.user = QUrl::fromPercentEncoding(user.left(colon).toUtf8()).toStdString();
        url.hasPassword = colon >= 0;
        if (url.hasPassword)
            url.password = QUrl::fromPercentEncoding(user.mid(colon + 1).toUtf8()).toStdString();
        if (url.user.empty())
            return say(QT_TR_NOOP("'%1': the user name before @ is empty"), text);
    }
    QString host = m.captured(3);
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return say(QT_TR_NOOP("'%1' names no host"), text);
    url.host = host.toStdString();
    if (m.hasCaptured(4)) {
        bool ok = false;
        url.port = m.captured(4).toInt(&ok);
        if (!ok || url.port < 1 || url.port > 65535 || !m.captured(4).front().isDigit())
            return say(QT_TR_NOOP("'%1': the port is a number from 1 to 65535"), text);
    }
    const QString base = m.captured(5);
    if (base.isEmpty())
        return say(QT_TR_NOOP("'%1' names no topic after the host: mqtt://host/TOPIC"), text);
    if (std::optional<QString> wrong = checkLevels(base, use, text))
        return *wrong;
    url.base = base.toStdString();
    url.clientId = QUrl::fromPercentEncoding(m.captured(6).toUtf8()).toStdString();
    // libmosquitto takes each part as a C string: a NUL (%00 too) would end
    // it there, and the client connect elsewhere, as someone else, or not at all.
    for (const std::string* part : {&url.host, &url.user, &url.password, &url.base, &url.clientId})
        if (part->find('\0') != std::string::npos)
            return say(QT_TR_NOOP("'%1': no part of the address may hold a NUL character"), text);
    return url;
}

std::string PublisherClientId(const BrokerUrl& url)
{
    if (!url.clientId.empty())
        return url.clientId;
    // FNV-1a: the same board on the same broker is the same session, run after run.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : url.host + ':' + std::to_string(url.port) + '/' + url.base)
        hash = (hash ^ c) * 1099511628211ull;
    char id[32];
    std::snprintf(id, sizeof id, "korvane-%015llx", static_cast<unsigned long long>(hash >> 4));
    return id;
}

QString Shown(const BrokerUrl& url)
{
    QString shown = QLatin1String(url.tls ? "mqtts://" : "mqtt://");
    if (!url.user.empty())
        shown += QString::fromStdString(url.user) + QLatin1Char('@');
    const QString host = QString::fromStdString(url.host);
    shown += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    if (url.port != (url.tls ? kTlsPort : kPlainPort))
        shown += QLatin1Char(':') + QString::number(url.port);
    return shown + QLatin1Char('/') + QString::fromStdString(url.base);
}

TopicOf ReadTopic(const std::string& topic)
{
    for (const char* end : {kFrameTopic, kStatusTopic}) {
        const std::string suffix = end;
        if (topic.size() > suffix.size() && topic.ends_with(suffix))
            return {topic.substr(0, topic.size() - suffix.size()), suffix == kFrameTopic, suffix == kStatusTopic};
    }
    return {};
}

std::vector<std::string> Filters(const std::string& base)
{
    // "#" already takes in both topics of every board under it.
    if (base == "#" || base.ends_with("/#"))
        return {base};
    return {base + kFrameTopic, base + kStatusTopic};
}

} // namespace mqtt
