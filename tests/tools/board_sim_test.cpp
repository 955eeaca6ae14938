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
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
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

// board-sim run to its end: its exit status and all it said. One that runs
// on (took what it should have refused) is ended after 10 s: status 124.
std::pair<int, std::string> runToEnd(const std::vector<std::string>& args)
{
    std::string command = std::string("timeout 10 ") + BOARD_SIM;
    for (const auto& a : args)
        command += " '" + a + "'";
    FILE* p = popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (!p)
        return {-1, "popen failed"};
    std::string said;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        said += buf;
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), said};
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
        {"a level above 255", {"--value", "256"}, "--value takes a number from 0 to 255, not '256'"},
        {"a negative amplitude", {"--amplitude", "-1"}, "--amplitude takes a number from 0 to 255"},
        {"noise past full scale", {"--noise", "1e9"}, "--noise takes a number from 0 to 255"},
        {"not a finite number", {"--cycles", "nan"}, "--cycles takes a number from 0 to 256"},
        {"more periods than samples allow", {"--cycles", "257"}, "--cycles takes a number from 0 to 256"},
        {"no baud rate", {"--baud", "0"}, "--baud takes a whole number from 50 to 4000000, not '0'"},
        {"a baud rate past any port", {"--baud", "10000000"}, "--baud takes a whole number from 50 to 4000000"},
        {"a byte of 13 bits", {"--frame-bits", "13"}, "--frame-bits takes a whole number from 7 to 12"},
        {"a negative vanishing point", {"--vanish-after", "-1"}, "--vanish-after takes a whole number from 0"},
        {"a vanishing point past 64 bits", {"--vanish-after", "99999999999999999999"}, "--vanish-after takes"},
        {"a seed past 32 bits", {"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
        {"a fraction where a whole number goes", {"--baud", "9600.5"}, "--baud takes a whole number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto [status, said] = runToEnd(row.args);
        EXPECT_EQ(status, 2);
        EXPECT_NE(said.find(row.says), std::string::npos) << said;
    }
}

// A vanishing point past 2^31 bytes is kept as given, not wrapped round: this
// one, cut to 32 bits, would be 100, and the answer would stop there.
TEST(BoardSimulator, AVanishingPointPast32BitsIsKept)
{
    Simulator sim({"--wave", "ramp", "--vanish-after", "4294967396"});
    const int fd = openRaw(sim.path());
    ASSERT_GE(fd, 0);
    const unsigned char request[] = {1, 1};
    ASSERT_EQ(write(fd, request, 2), 2);
    Clock::time_point first, last;
    const auto answer = readTimed(fd, 513, first, last);
    EXPECT_EQ(answer.size(), 513u);
    EXPECT_FALSE(sim.exited());
    close(fd);
}

std::string linkTarget(const std::string& path)
{
    char buf[4096];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// --link makes its link where nothing is, or over a link an earlier board-sim
// left (to a pseudo-terminal), and takes it away at its end; anything else
// there is someone's: it is refused and left exactly as it was.
TEST(BoardSimulator, ALinkNeverReplacesWhatIsNotItsOwn)
{
    const std::string dir = tempPath("links");
    mkdir(dir.c_str(), 0700);
    const std::string notes = dir + "/notes.txt";
    const struct {
        const char* name;
        std::function<void(const std::string&)> make; // what is at the path first
        bool taken;
    } rows[] = {
        {"nothing there", [](const std::string&) {}, true},
        {"a link an earlier board-sim left", [](const std::string& p) { symlink("/dev/pts/9999", p.c_str()); }, true},
        {"a file", [](const std::string& p) { std::ofstream(p) << "my notes\n"; }, false},
        {"a link to a file", [&](const std::string& p) { symlink(notes.c_str(), p.c_str()); }, false},
        {"a dangling link elsewhere", [](const std::string& p) { symlink("/nonexistent/x", p.c_str()); }, false},
        {"a link to another terminal", [](const std::string& p) { symlink("/dev/tty", p.c_str()); }, false},
        {"a directory", [](const std::string& p) { mkdir(p.c_str(), 0700); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(notes) << "my notes\n";
        const std::string path = dir + "/com4";
        row.make(path);
        struct stat before { };
        lstat(path.c_str(), &before);
        const std::string targetBefore = linkTarget(path);
        if (row.taken) {
            auto sim = std::make_unique<Simulator>(std::vector<std::string>{"--link", path});
            ASSERT_FALSE(sim->path().empty());
            EXPECT_EQ(linkTarget(path), sim->path());
            sim.reset();
            EXPECT_NE(access(path.c_str(), F_OK), 0) << "taken away at its end";
            EXPECT_TRUE(linkTarget(path).empty()) << "taken away at its end";
        } else {
            const auto [status, said] = runToEnd({"--link", path});
            EXPECT_EQ(status, 2);
            EXPECT_NE(said.find("something is there already"), std::string::npos) << said;
            struct stat after { };
            ASSERT_EQ(lstat(path.c_str(), &after), 0) << "still there";
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(linkTarget(path), targetBefore);
            std::ifstream in(notes);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my notes\n");
        }
        std::remove(path.c_str()); // a file, a link or an empty directory
    }
    std::remove(notes.c_str());
    rmdir(dir.c_str());
}

} // namespace
