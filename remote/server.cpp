// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/server.h"

#include "remote/conversation.h"
#include "remote/errors.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>

namespace remote {

struct Server::Client {
    Client(QTcpSocket* s, Instrument& instrument)
        : socket(s),
          conversation(instrument)
    {
    }
    QTcpSocket* socket;
    Conversation conversation;
};

namespace {

analysis::Translator QtTranslator()
{
    return analysis::Translator(
        [](const char* context, const char* text) { return QCoreApplication::translate(context, text).toStdString(); });
}

} // namespace

Server::Server(Instrument& instrument, QObject* parent)
    : QObject(parent),
      instrument_(instrument),
      warn_([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); })
{
    connect(&server_, &QTcpServer::newConnection, this, &Server::accept);
}

Server::~Server()
{
    for (const auto& client : clients_) {
        client->socket->disconnect(this);
        client->socket->abort();
        delete client->socket;
    }
}

QString Server::listen(const Address& address)
{
    if (!server_.listen(QHostAddress(QString::fromStdString(address.host)), address.port))
        return tr("cannot listen for remote control on %1 port %2: %3")
            .arg(QString::fromStdString(address.host))
            .arg(address.port)
            .arg(server_.errorString());
    if (!Loopback(address))
        warn_(QString::fromStdString(ExposedWarning(address, QtTranslator())));
    return {};
}

void Server::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (clientCount() >= kMostClients) {
            refuse(socket);
            continue;
        }
        // What the client sends beyond this waits in the system's buffers while its commands wait on an operation.
        socket->setReadBufferSize(kReadBytes);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        clients_.push_back(std::make_unique<Client>(socket, instrument_));
        Client* client = clients_.back().get();
        connect(socket, &QTcpSocket::readyRead, this, [this, client] { serve(*client); });
        connect(socket, &QTcpSocket::disconnected, this, [this, client] { remove(*client); });
        emit clientsChanged(clientCount());
    }
}

// The ninth client is told why, then closed once that has gone.
void Server::refuse(QTcpSocket* socket)
{
    socket->setParent(this);
    socket->write(QByteArray::fromStdString(
        ErrorEntry(Code::SystemError, "at most " + std::to_string(kMostClients) + " clients at once") + "\n"));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void Server::serve(Client& client)
{
    while (!client.conversation.waiting() && client.socket->bytesAvailable() > 0) {
        const QByteArray bytes = client.socket->read(kReadBytes);
        client.conversation.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!send(client))
            return;
    }
}

// The answers so far to the client; false when it was dropped for not reading them.
bool Server::send(Client& client)
{
    if (client.conversation.answered()) {
        const std::string answers = client.conversation.takeAnswers();
        client.socket->write(answers.data(), static_cast<qint64>(answers.size()));
        client.socket->flush(); // as much as the system takes now, without waiting
    }
    if (client.socket->bytesToWrite() <= kMostUnreadBytes)
        return true;
    emit clientDropped(tr("remote client %1 port %2 dropped: it left more than 1 MiB of answers unread")
                           .arg(client.socket->peerAddress().toString())
                           .arg(client.socket->peerPort()));
    client.socket->abort();
    return false;
}

void Server::remove(Client& client)
{
    const auto it = std::find_if(clients_.begin(), clients_.end(), [&](const auto& c) { return c.get() == &client; });
    if (it == clients_.end())
        return;
    QTcpSocket* socket = client.socket;
    socket->disconnect(this);
    socket->deleteLater();
    clients_.erase(it);
    emit clientsChanged(clientCount());
}

void Server::instrumentChanged()
{
    // A client may be removed while served: go by a copy of who is there.
    std::vector<Client*> waiting;
    for (const auto& client : clients_)
        if (client->conversation.waiting())
            waiting.push_back(client.get());
    for (Client* client : waiting) {
        if (std::none_of(clients_.begin(), clients_.end(), [&](const auto& c) { return c.get() == client; }))
            continue;
        client->conversation.resume();
        if (send(*client))
            serve(*client);
    }
}

} // namespace remote

#include "moc_server.cpp"
