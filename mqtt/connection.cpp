// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/connection.h"

#include <QCoreApplication>

#include <mosquitto.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace mqtt {
namespace {

// Where Debian keeps the certificate authorities the system trusts.
constexpr const char* kSystemCertificates = "/etc/ssl/certs";
// How long a stopped connection may go on saying goodbye to the broker.
constexpr int kGoodbyeRounds = 20;
constexpr int kLoopMs = 100;
// How long stop() lets the network thread end before leaving it to end by
// itself: the goodbye of a broker that answers takes a round or two.
constexpr auto kStopWait = std::chrono::milliseconds(50);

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
    // Its own text for this one is "Unknown error."
    if (code == MOSQ_ERR_KEEPALIVE)
        return QCoreApplication::translate("mqtt", "the broker stopped answering");
    return QString::fromUtf8(mosquitto_strerror(code));
}

QString NoAnswerText(const BrokerUrl& url, std::chrono::milliseconds limit)
{
    const QString host = QString::fromStdString(url.host);
    const QString where = (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) +
        QLatin1Char(':') + QString::number(url.port);
    return QCoreApplication::translate("mqtt", "no answer from %1 in %2 s")
        .arg(where, QString::number(static_cast<double>(limit.count()) / 1000.0));
}

// Everything the network thread uses: it holds it as long as it runs, so a
// thread left to end by itself never reaches into what its owner freed.
struct Connection::Shared {
    BrokerUrl url;
    std::chrono::milliseconds answerLimit;
    mosquitto* client = nullptr;
    std::thread thread;
    std::atomic<State> state{State::Connecting};
    std::atomic<bool> stopping{false};
    std::atomic<bool> answered{false}; // a CONNACK came on this try
    std::atomic<bool> ended{false};
    mutable std::mutex reasonMutex;
    QString reason;
    std::mutex pauseMutex;
    std::condition_variable pauseEnds;
    // The handlers run under this lock; stop() empties them under it.
    std::mutex handlersMutex;
    Handlers handlers;

    ~Shared() { mosquitto_destroy(client); }

    void run();
    bool tryOnce(std::chrono::milliseconds& wait);
    void pause(std::chrono::milliseconds& length);
    void setState(State to, const QString& why);
    template <typename Call> void withHandlers(Call call)
    {
        const std::lock_guard lock(handlersMutex);
        if (!stopping)
            call(handlers);
    }

    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onPublish(mosquitto*, void* self, int mid);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
};

Connection::Connection(const BrokerUrl& url, const Session& session, Handlers handlers,
                       std::chrono::milliseconds answerLimit)
    : shared_(std::make_shared<Shared>())
{
    initLibrary();
    Shared& s = *shared_;
    s.url = url;
    s.answerLimit = answerLimit;
    s.handlers = std::move(handlers);
    s.client = mosquitto_new(session.clientId.empty() ? nullptr : session.clientId.c_str(), !session.keep, &s);
    mosquitto_threaded_set(s.client, true);
    mosquitto_int_option(s.client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (!url.user.empty())
        mosquitto_username_pw_set(s.client, url.user.c_str(), url.hasPassword ? url.password.c_str() : nullptr);
    if (session.will)
        mosquitto_will_set(s.client, session.will->first.c_str(), static_cast<int>(session.will->second.size()),
                           session.will->second.data(), 1, true);
    if (url.tls)
        mosquitto_tls_set(s.client, nullptr, kSystemCertificates, nullptr, nullptr, nullptr);
    mosquitto_connect_callback_set(s.client, &Shared::onConnect);
    mosquitto_disconnect_callback_set(s.client, &Shared::onDisconnect);
    mosquitto_publish_callback_set(s.client, &Shared::onPublish);
    mosquitto_message_callback_set(s.client, &Shared::onMessage);
}

Connection::~Connection()
{
    stop();
}

void Connection::start()
{
    started_ = true;
    shared_->thread = std::thread([shared = shared_] {
        shared->run();
        shared->ended = true;
    });
}

std::optional<int> Connection::publish(const std::string& topic, const QByteArray& payload, bool retain)
{
    int mid = 0;
    const int rc = mosquitto_publish(shared_->client, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                     payload.constData(), 1, retain);
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN)
        return std::nullopt;
    return mid;
}

void Connection::subscribe(const std::string& filter)
{
    mosquitto_subscribe(shared_->client, nullptr, filter.c_str(), 1);
}

void Connection::stop()
{
    if (!started_ || stopped_)
        return;
    stopped_ = true;
    Shared& s = *shared_;
    Handlers gone;
    {
        // Stopping first: the connection that the DISCONNECT closes is not one lost.
        const std::lock_guard lock(s.handlersMutex);
        s.stopping = true;
        gone = std::move(s.handlers);
        s.handlers = {};
    }
    mosquitto_disconnect(s.client);
    {
        const std::lock_guard lock(s.pauseMutex);
        s.pauseEnds.notify_all();
    }
    const auto until = std::chrono::steady_clock::now() + kStopWait;
    while (!s.ended && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (s.ended)
        s.thread.join();
    else
        s.thread.detach(); // it holds `shared_` and ends once its wait does
}

State Connection::state() const
{
    return shared_->state.load();
}

QString Connection::reason() const
{
    const std::lock_guard lock(shared_->reasonMutex);
    return shared_->reason;
}

void Connection::Shared::run()
{
    std::chrono::milliseconds wait = kFirstPause;
    while (!stopping) {
        if (!tryOnce(wait))
            pause(wait);
    }
}

// One connection, from the try to its end; false when it is to be tried again.
// The connect does not wait for the broker's SYN-ACK (only a name's lookup
// may wait), so a broker that never answers is given up at answerLimit.
bool Connection::Shared::tryOnce(std::chrono::milliseconds& wait)
{
    answered = false;
    errno = 0;
    int rc = mosquitto_connect_async(client, url.host.c_str(), url.port, kKeepAliveSeconds);
    if (stopping)
        return true;
    if (rc != MOSQ_ERR_SUCCESS) {
        setState(State::Unreachable, ErrorText(rc));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + answerLimit;
    int goodbye = 0;
    while ((rc = mosquitto_loop(client, kLoopMs, 1)) == MOSQ_ERR_SUCCESS) {
        if (stopping && (state != State::Online || ++goodbye > kGoodbyeRounds))
            return true;
        if (state == State::Online)
            wait = kFirstPause;
        if (!answered && std::chrono::steady_clock::now() >= deadline) {
            setState(State::Unreachable, NoAnswerText(url, answerLimit));
            return false;
        }
    }
    if (stopping)
        return true;
    // The library's own keep-alive may give up on a silent broker a moment
    // before the deadline: it is the same silence.
    if (!answered && rc == MOSQ_ERR_KEEPALIVE)
        setState(State::Unreachable, NoAnswerText(url, answerLimit));
    else if (state != State::Refused)
        setState(State::Unreachable, ErrorText(rc));
    return false;
}

// A pause before the next try, cut short by stop(); each one twice the last.
void Connection::Shared::pause(std::chrono::milliseconds& length)
{
    std::unique_lock lock(pauseMutex);
    pauseEnds.wait_for(lock, length, [this] { return stopping.load(); });
    length = std::min(length * 2, kLongestPause);
}

void Connection::Shared::setState(State to, const QString& why)
{
    bool sameReason = false;
    {
        const std::lock_guard lock(reasonMutex);
        sameReason = reason == why;
        reason = why;
    }
    // A new reason is news too: the next try may fail otherwise than the last.
    const State before = state.exchange(to);
    if (before != to || !sameReason)
        withHandlers([&](Handlers& h) {
            if (h.state)
                h.state(to, why);
        });
}

void Connection::Shared::onConnect(mosquitto*, void* self, int rc)
{
    auto* s = static_cast<Shared*>(self);
    s->answered = true;
    if (rc != 0) {
        s->setState(State::Refused, QString::fromUtf8(mosquitto_connack_string(rc)));
        return;
    }
    s->setState(State::Online, QString());
    s->withHandlers([](Handlers& h) {
        if (h.connected)
            h.connected();
    });
}

void Connection::Shared::onDisconnect(mosquitto*, void* self, int rc)
{
    auto* s = static_cast<Shared*>(self);
    if (rc != 0 && !s->stopping && s->state == State::Online)
        s->setState(State::Unreachable, QCoreApplication::translate("mqtt", "the connection was lost"));
}

void Connection::Shared::onPublish(mosquitto*, void* self, int mid)
{
    static_cast<Shared*>(self)->withHandlers([mid](Handlers& h) {
        if (h.published)
            h.published(mid);
    });
}

void Connection::Shared::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    if (!message->topic)
        return;
    static_cast<Shared*>(self)->withHandlers([message](Handlers& h) {
        if (h.message)
            h.message(message->topic, QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
    });
}

} // namespace mqtt
