// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/connection.h"

#include <QCoreApplication>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>

namespace mqtt {
namespace {

// Where Debian keeps the certificate authorities the system trusts.
constexpr const char* kSystemCertificates = "/etc/ssl/certs";
// How long a stopping connection may take to say goodbye to the broker.
constexpr int kGoodbyeRounds = 20;
constexpr int kLoopMs = 100;

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

QString ErrorText(int code)
{
    if (code == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    // The library says no more than "A TLS error occurred": say what it may be.
    if (code == MOSQ_ERR_TLS)
        return QCoreApplication::translate("mqtt",
                                           "the TLS handshake failed: the broker's certificate is not signed by an "
                                           "authority this system trusts or does not name the host, or the broker "
                                           "does not speak TLS on that port");
    return QString::fromUtf8(mosquitto_strerror(code));
}

Connection::Connection(const BrokerUrl& url, const Session& session, Handlers handlers)
    : url_(url),
      handlers_(std::move(handlers))
{
    initLibrary();
    client_ = mosquitto_new(session.clientId.empty() ? nullptr : session.clientId.c_str(), !session.keep, this);
    mosquitto_threaded_set(client_, true);
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (!url.user.empty())
        mosquitto_username_pw_set(client_, url.user.c_str(), url.hasPassword ? url.password.c_str() : nullptr);
    if (session.will)
        mosquitto_will_set(client_, session.will->first.c_str(), static_cast<int>(session.will->second.size()),
                           session.will->second.data(), 1, true);
    if (url.tls)
        mosquitto_tls_set(client_, nullptr, kSystemCertificates, nullptr, nullptr, nullptr);
    mosquitto_connect_callback_set(client_, &Connection::onConnect);
    mosquitto_disconnect_callback_set(client_, &Connection::onDisconnect);
    mosquitto_publish_callback_set(client_, &Connection::onPublish);
    mosquitto_message_callback_set(client_, &Connection::onMessage);
}

Connection::~Connection()
{
    stop();
    mosquitto_destroy(client_);
}

void Connection::start()
{
    thread_ = std::thread([this] { run(); });
}

std::optional<int> Connection::publish(const std::string& topic, const QByteArray& payload, bool retain)
{
    int mid = 0;
    const int rc = mosquitto_publish(client_, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                     payload.constData(), 1, retain);
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN)
        return std::nullopt;
    return mid;
}

void Connection::subscribe(const std::string& filter)
{
    mosquitto_subscribe(client_, nullptr, filter.c_str(), 1);
}

void Connection::stop()
{
    if (!thread_.joinable())
        return;
    // Stopping first: the connection that the DISCONNECT closes is not one lost.
    stopping_ = true;
    mosquitto_disconnect(client_);
    {
        const std::lock_guard lock(pauseMutex_);
        pauseEnds_.notify_all();
    }
    thread_.join();
}

void Connection::run()
{
    std::chrono::milliseconds wait = kFirstPause;
    while (!stopping_) {
        if (!connectOnce()) {
            pause(wait);
            continue;
        }
        int rc = MOSQ_ERR_SUCCESS;
        int goodbye = 0;
        while ((rc = mosquitto_loop(client_, kLoopMs, 1)) == MOSQ_ERR_SUCCESS) {
            if (state_ == State::Online)
                wait = kFirstPause;
            if (stopping_ && ++goodbye > kGoodbyeRounds)
                break;
        }
        if (stopping_)
            break;
        if (state_ != State::Refused)
            setState(State::Unreachable, ErrorText(rc));
        pause(wait);
    }
}

bool Connection::connectOnce()
{
    errno = 0;
    const int rc = mosquitto_connect(client_, url_.host.c_str(), url_.port, kKeepAliveSeconds);
    if (rc == MOSQ_ERR_SUCCESS)
        return true;
    setState(State::Unreachable, ErrorText(rc));
    return false;
}

// A pause before the next try, cut short by stop(); each one twice the last.
void Connection::pause(std::chrono::milliseconds& length)
{
    std::unique_lock lock(pauseMutex_);
    pauseEnds_.wait_for(lock, length, [this] { return stopping_.load(); });
    length = std::min(length * 2, kLongestPause);
}

QString Connection::reason() const
{
    const std::lock_guard lock(reasonMutex_);
    return reason_;
}

void Connection::setState(State state, const QString& reason)
{
    {
        const std::lock_guard lock(reasonMutex_);
        reason_ = reason;
    }
    const State before = state_.exchange(state);
    if (handlers_.state && before != state)
        handlers_.state(state, reason);
}

void Connection::onConnect(mosquitto*, void* self, int rc)
{
    auto* c = static_cast<Connection*>(self);
    if (rc != 0) {
        c->setState(State::Refused, QString::fromUtf8(mosquitto_connack_string(rc)));
        return;
    }
    c->setState(State::Online, QString());
    if (c->handlers_.connected)
        c->handlers_.connected();
}

void Connection::onDisconnect(mosquitto*, void* self, int rc)
{
    auto* c = static_cast<Connection*>(self);
    if (rc != 0 && !c->stopping_ && c->state_ == State::Online)
        c->setState(State::Unreachable, QCoreApplication::translate("mqtt", "the connection was lost"));
}

void Connection::onPublish(mosquitto*, void* self, int mid)
{
    auto* c = static_cast<Connection*>(self);
    if (c->handlers_.published)
        c->handlers_.published(mid);
}

void Connection::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* c = static_cast<Connection*>(self);
    if (c->handlers_.message && message->topic)
        c->handlers_.message(message->topic,
                             QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
}

} // namespace mqtt
