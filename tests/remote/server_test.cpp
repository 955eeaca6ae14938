// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The server on loopback, on a port the system picks: clients let in up to
// the most, lines it cannot take answered in the queue with the connection
// kept, and a client that stops reading dropped while the others go on.

#include "remote/server.h"
#include "tests/support/fake_instrument.h"
#include "tests/support/loopback.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = 20000; // an upper bound only: every wait ends on its event

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_.setWarn([this](const QString& text) { warnings_.push_back(text); });
        ASSERT_EQ(server_.listen({"127.0.0.1", 0}), QString());
        ASSERT_NE(server_.port(), 0);
    }

    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), server_.port());
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, kWaitMs));
        return socket;
    }

    // One line of answers to what is sent.
    static std::string ask(QTcpSocket& socket, const std::string& line)
    {
        socket.write(line.data(), static_cast<qint64>(line.size()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }, kWaitMs)) << "no answer to " << line;
        return socket.readLine().toStdString();
    }

    FakeInstrument instrument_;
    remote::Server server_{instrument_};
    std::vector<QString> warnings_;
};

const std::string kIdentity = "Korvane,Korvane Scope,/dev/ttyUSB0,0.1\n";

TEST_F(ServerTest, CommandsReachTheInstrumentAndAnswersComeBack)
{
    auto client = connectClient();
    EXPECT_EQ(ask(*client, "*IDN?\n"), kIdentity);
    EXPECT_EQ(ask(*client, ":TRIG:MODE AUTO;POS 200;:TRIG:MODE?;POS?\n"), "AUTO;200\n");
    EXPECT_EQ(instrument_.trigger_.position, 200);
    EXPECT_TRUE(warnings_.empty()); // loopback: nobody else can reach it
}

TEST_F(ServerTest, PortTakenIsSaidWhy)
{
    remote::Server second(instrument_);
    const QString why = second.listen({"127.0.0.1", server_.port()});
    EXPECT_TRUE(why.contains(QString::number(server_.port()))) << why.toStdString();
}

TEST_F(ServerTest, NinthClientIsToldWhyAndClosedWhileTheEightGoOn)
{
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < remote::Server::kMostClients; ++i) {
        clients.push_back(connectClient());
        EXPECT_EQ(ask(*clients.back(), "*IDN?\n"), kIdentity);
    }
    EXPECT_EQ(server_.clientCount(), remote::Server::kMostClients);
    auto ninth = connectClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ninth->state() == QAbstractSocket::UnconnectedState; }, kWaitMs));
    EXPECT_EQ(ninth->readAll().toStdString(), "-310,\"System error;at most 8 clients at once\"\n");
    EXPECT_EQ(server_.clientCount(), remote::Server::kMostClients);
    for (const auto& client : clients)
        EXPECT_EQ(ask(*client, "*OPC?\n"), "1\n");

    clients.front()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.clientCount() == remote::Server::kMostClients - 1; }, kWaitMs));
    auto next = connectClient();
    EXPECT_EQ(ask(*next, "*IDN?\n"), kIdentity);
}

TEST_F(ServerTest, LinesItCannotTakeAreErrorsAndTheConnectionStays)
{
    auto client = connectClient();
    const std::string tooLong = ":TRIG:POS 1;" + std::string(70000, 'x') + "\n";
    client->write(tooLong.data(), static_cast<qint64>(tooLong.size()));
    client->write(":SYST:SET #13abcdef\n:TRIG:POS 5V\n:TRIG:BANANA\n");
    EXPECT_EQ(ask(*client, ":SYST:ERR?;ERR?;ERR?;ERR?;ERR?\n"),
              "-223,\"Too much data;a line is at most 64 KiB\";"
              "-161,\"Invalid block data;the block is longer than its header says\";"
              "-131,\"Invalid suffix;numbers take no units here\";"
              "-113,\"Undefined header;:TRIG:BANANA\";0,\"No error\"\n");
    EXPECT_EQ(ask(*client, "*IDN?\n"), kIdentity);
    EXPECT_TRUE(instrument_.log_.empty());
}

TEST_F(ServerTest, OperationCompleteAnswersOnceTheFrameIsInAndOthersAreServedMeanwhile)
{
    auto waiting = connectClient();
    auto other = connectClient();
    waiting->write(":DIG;*OPC?;:ACQ:COUN?\n*IDN?\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return instrument_.log_ == std::vector<std::string>{"digitize"}; }, kWaitMs));
    EXPECT_EQ(ask(*other, "*IDN?\n"), kIdentity);
    EXPECT_EQ(waiting->bytesAvailable(), 0);
    server_.instrumentChanged(); // something else changed: the frame is still to come
    instrument_.frames_ = 7;
    instrument_.pending_ = false;
    server_.instrumentChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting->canReadLine(); }, kWaitMs));
    EXPECT_EQ(waiting->readLine().toStdString(), "1;7\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting->canReadLine(); }, kWaitMs));
    EXPECT_EQ(waiting->readLine().toStdString(), kIdentity);
}

// A client of plain sockets that sends and never reads, with the least receive buffer the system gives.
class StalledClient {
public:
    explicit StalledClient(quint16 port)
        : socket_(port, SOL_SOCKET, SO_RCVBUF, 1)
    {
    }
    bool connected() const { return socket_.connected(); }
    // As much of the line as the system takes now; false once the server has closed the connection.
    bool send(const std::string& line)
    {
        return ::send(socket_.fd(), line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0 || errno == EAGAIN;
    }

private:
    LoopbackSocket socket_;
};

TEST_F(ServerTest, ClientThatStopsReadingIsDroppedAndTheOthersGoOn)
{
    instrument_.frame_ = FakeInstrument::MakeFrame(std::vector<std::int16_t>(513, 255));
    QSignalSpy dropped(&server_, &remote::Server::clientDropped);
    StalledClient stalled(server_.port());
    ASSERT_TRUE(stalled.connected());
    auto other = connectClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.clientCount() == 2; }, kWaitMs));

    std::string line = ":WAV:FORM ASC";
    for (int i = 0; i < 100; ++i) // 200 KiB of answers a line
        line += ";:WAV:DATA?";
    line += "\n";
    // Bounded: 400 lines ask for 80 MiB, far more than any system buffers for one connection.
    int sent = 0;
    for (; sent < 400 && dropped.isEmpty(); ++sent) {
        stalled.send(line);
        QTest::qWait(0);
        if (sent % 50 == 0) { // served all the while
            EXPECT_EQ(ask(*other, "*IDN?\n"), kIdentity);
        }
    }
    ASSERT_TRUE(!dropped.isEmpty() || dropped.wait(kWaitMs)) << "not dropped after " << sent << " lines";
    EXPECT_TRUE(dropped.front().front().toString().contains(QStringLiteral("1 MiB")));
    EXPECT_EQ(server_.clientCount(), 1);
    EXPECT_EQ(ask(*other, "*IDN?\n"), kIdentity);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stalled.send(line); }, kWaitMs)); // its connection is gone
}

} // namespace
