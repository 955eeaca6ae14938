// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/address.h"
#include "remote/instrument.h"

#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

namespace remote {

// The remote control's TCP server on the thread it is made on: up to
// kMostClients clients at once, each a conversation of its own over the one
// instrument. Nothing in it waits on the network: a client that stops
// reading is dropped once its unread answers pass kMostUnreadBytes.
class Server : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostClients = 8;
    static constexpr qint64 kMostUnreadBytes = 1024 * 1024;
    // What is read of a client at a time, between looks at what it has not read.
    static constexpr qint64 kReadBytes = 16 * 1024;
    using Warn = std::function<void(const QString& text)>;

    explicit Server(Instrument& instrument, QObject* parent = nullptr);
    ~Server() override;

    // Where its warnings go: standard error unless told.
    void setWarn(Warn warn) { warn_ = std::move(warn); }
    // Listens there, and warns when others than this machine's programs can
    // reach it. What is wrong, in words, when it cannot; empty when it listens.
    QString listen(const Address& address);
    quint16 port() const { return server_.serverPort(); }
    int clientCount() const { return static_cast<int>(clients_.size()); }

    // The instrument's state changed (a frame came): the clients waiting for
    // an operation to end go on.
    void instrumentChanged();

signals:
    // A client let in, closed by itself, or dropped (why, for the person).
    void clientsChanged(int count);
    void clientDropped(const QString& reason);

private:
    struct Client;
    void accept();
    void refuse(QTcpSocket* socket);
    void serve(Client& client);
    bool send(Client& client);
    void remove(Client& client);

    Instrument& instrument_;
    QTcpServer server_;
    std::vector<std::unique_ptr<Client>> clients_;
    Warn warn_;
};

} // namespace remote
