// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The board simulator is a measuring instrument: its wire must keep the
// schedule of a real one, whatever the scheduler does to the process.

#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>

namespace {

using Clock = std::chrono::steady_clock;

int openRaw(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

// Reads n bytes (bounded wait), noting when the first and the last came.
std::vector<unsigned char> readTimed(int fd, std::size_t n, Clock::time_point& first, Clock::time_point& last)
{
    std::vector<unsigned char> got;
    while (got.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 3000) <= 0)
            break;
        unsigned char buf[1024];
        const ssize_t r = read(fd, buf, sizeof buf);
        if (r <= 0)
            break;
        if (got.empty())
            first = Clock::now();
        got.insert(got.end(), buf, buf + r);
        last = Clock::now();
    }
    return got;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The wire's schedule is checked against the simulator's own log, so a busy
// machine cannot fail it: every byte is due exactly one frame after the one
// before it (or after it arrived, when the wire was idle), the answer starts
// when the second 1 is in, and no byte is handed over before it is due. From
// outside only the lower bounds are exact; the upper ones allow for scheduling.
TEST(BoardSimulator, PacedWireKeepsItsScheduleBothWays)
{
    const std::string log = tempPath("wire-log");
    Simulator sim({"--pace", "--wave", "ramp", "--wire-log", log});
    const int fd = openRaw(sim.path());
    ASSERT_GE(fd, 0);
    const double byteMs = kPacedByteNs / 1e6;

    struct Row {
        const char* name;
        std::size_t before; // bytes sent ahead of the 1, 1 that asks for an answer
    };
    std::size_t rxSeen = 0, txSeen = 0;
    for (const Row& row : {Row{"short request", 0}, Row{"1,024 bytes first", 1024}, Row{"4,096 bytes first", 4096}}) {
        SCOPED_TRACE(row.name);
        std::vector<unsigned char> out(row.before, 34);
        out.insert(out.end(), {1, 1});
        const auto sent = Clock::now();
        ASSERT_EQ(write(fd, out.data(), out.size()), static_cast<ssize_t>(out.size()));
        Clock::time_point first, last;
        const auto answer = readTimed(fd, 513, first, last);
        ASSERT_EQ(answer.size(), 513u);
        for (std::size_t k = 0; k < answer.size(); ++k)
            ASSERT_EQ(answer[k], k % 256) << k;

        std::vector<WireByte> rx, tx;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the log line of the last byte
        ReadWireLog(log, rx, tx);
        ASSERT_EQ(rx.size(), rxSeen + out.size());
        ASSERT_EQ(tx.size(), txSeen + 513);
        for (std::size_t k = rxSeen; k < rx.size(); ++k) {
            const long long wireFree = k > rxSeen ? rx[k - 1].due : 0;
            ASSERT_EQ(rx[k].due, std::max(rx[k].arrivedOrWritten, wireFree) + kPacedByteNs) << "received byte " << k;
        }
        const long long start = rx.back().due; // the second 1 is in
        for (std::size_t k = txSeen; k < tx.size(); ++k) {
            ASSERT_EQ(tx[k].due, start + static_cast<long long>(k - txSeen + 1) * kPacedByteNs)
                << "answer byte " << k - txSeen;
            ASSERT_GE(tx[k].arrivedOrWritten, tx[k].due) << "answer byte " << k - txSeen << " early";
        }
        rxSeen = rx.size();
        txSeen = tx.size();

        // Seen from here: never before the wire could carry it.
        const double firstDue = (out.size() + 1) * byteMs, lastDue = (out.size() + 513) * byteMs;
        EXPECT_GE(ms(first - sent), firstDue);
        EXPECT_GE(ms(last - sent), lastDue);
        EXPECT_LE(ms(last - sent), lastDue + 100) << "paced at the wire's rate, not slower";
    }
    close(fd);
    std::remove(log.c_str());
}

TEST(BoardSimulator, WrongOptionsExitTwoWithAReason)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {"unknown wave", {"--wave", "sinus"}, "--wave takes sine"},
        {"not a number", {"--value", "abc"}, "--value takes a number"},
        {"unknown option", {"--fast"}, "unknown option"},
        {"no value", {"--baud"}, "needs a value"},
        {"recording missing", {"--replay", "/nonexistent/recording.csv"}, "cannot read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string command = BOARD_SIM;
        for (const auto& a : row.args)
            command += " '" + a + "'";
        FILE* p = popen((command + " 2>&1").c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string said;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            said += buf;
        const int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(said.find(row.says), std::string::npos) << said;
    }
}

} // namespace
