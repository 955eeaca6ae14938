// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The serial board link on real pseudo-terminals, with the board simulator
// on the other side.

#include "link/acquisition.h"
#include "link/serial_board.h"
#include "tests/support/board_log.h"
#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::vector<unsigned char> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits (bounded) until the file holds at least n bytes.
std::vector<unsigned char> waitForBytes(const std::string& path, std::size_t n)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 300 && (bytes = readAll(path)).size() < n; ++i)
        std::this_thread::sleep_for(10ms);
    return bytes;
}

class SerialBoardTest : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("ELEXS_COM4"); }
    void pointCom4At(const std::string& path) { setenv("ELEXS_COM4", path.c_str(), 1); }

    // One "Start" as the window makes it: the samples, then the bytes after each
    // segment, handed over when the handler is done.
    values::Samples cycle(boardlink::Board& board)
    {
        const values::Samples s = boardlink::Acquire(board);
        for (int i = 0; i < 512; ++i)
            boardlink::SendSegmentBytes(board);
        board.flush();
        return s;
    }
};

TEST_F(SerialBoardTest, FullCycleGetsTheRightBytesBothWays)
{
    const std::string log = tempPath("log");
    Simulator sim({"--wave", "ramp", "--log", log});
    pointCom4At(sim.path());
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);

    for (int round = 0; round < 2; ++round) {
        const values::Samples s = cycle(board);
        for (int k = 0; k < 513; ++k)
            ASSERT_EQ(s[k], k % 256) << "sample " << k << " of round " << round;
    }
    std::vector<unsigned char> expected;
    for (int round = 0; round < 2; ++round) {
        expected.insert(expected.end(), {1, 1});
        for (int i = 0; i < 512; ++i)
            expected.insert(expected.end(), {34, 27});
    }
    EXPECT_EQ(waitForBytes(log, expected.size()), expected);
    board.CLOSECOM();
    std::remove(log.c_str());
}

TEST_F(SerialBoardTest, PortRunsWithExactlyTheSettingsOfItsText)
{
    Simulator sim({});
    pointCom4At(sim.path());
    // (A pseudo-terminal keeps no parity or character size, so only rate and stop bits show here.)
    for (const auto& [text, stopBits] :
         {std::pair{"COM4:38400,N,8,2", 2}, std::pair{"COM4:38400,N,8,1", 1}, std::pair{"COM4:9600,E,7,1", 1}}) {
        // Opened before the board takes the port for itself: nobody else may open it after.
        const int fd = open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        boardlink::SerialBoard board;
        ASSERT_NE(board.OPENCOM(text), 0) << text;
        termios tio{};
        ASSERT_EQ(tcgetattr(fd, &tio), 0);
        close(fd);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, stopBits == 2) << text;
        EXPECT_EQ(cfgetospeed(&tio), std::string(text).find("9600") != std::string::npos ? B9600 : B38400);
    }
}

TEST_F(SerialBoardTest, TextsThatDoNotParseOrMissingDevicesGiveZero)
{
    boardlink::SerialBoard board;
    pointCom4At("/nonexistent/tty");
    EXPECT_EQ(board.OPENCOM("COM4:38400,N,8,2"), 0);
    Simulator sim({});
    pointCom4At(sim.path());
    EXPECT_EQ(board.OPENCOM("COM4:12345,N,8,2"), 0) << "a rate the device cannot run";
    EXPECT_EQ(board.OPENCOM("COM4 38400"), 0);
    EXPECT_FALSE(board.isOpen());
    const std::string plainFile = tempPath("plain");
    std::ofstream(plainFile) << "x";
    pointCom4At(plainFile);
    EXPECT_EQ(board.OPENCOM("COM4:38400,N,8,2"), 0) << "not a terminal";
    std::remove(plainFile.c_str());
}

TEST_F(SerialBoardTest, WithNoPortOpenEveryRoutineReturnsAtOnce)
{
    boardlink::SerialBoard board;
    const auto start = std::chrono::steady_clock::now();
    const values::Samples s = cycle(board);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "a delay or a read that waited";
    for (auto v : s)
        ASSERT_EQ(v, -1);
    board.CLOSECOM();
}

TEST_F(SerialBoardTest, SilentBoardCostsOneTimeoutNotOnePerSample)
{
    Simulator sim({"--silent"});
    pointCom4At(sim.path());
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);
    const auto start = std::chrono::steady_clock::now();
    const values::Samples s = boardlink::Acquire(board);
    // 513 time-outs would take 51 s; one takes 0.1 s after the 0.2 s pause.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    for (auto v : s)
        ASSERT_EQ(v, -1);
    EXPECT_TRUE(board.isOpen()) << "silence is not a missing device";
}

TEST_F(SerialBoardTest, ByteAfterATimeoutIsStillRead)
{
    // Here the test plays the board itself on a bare pseudo-terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    pointCom4At(ptsname(master));
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);

    const unsigned char stale[] = {9, 9, 9};
    ASSERT_EQ(write(master, stale, 3), 3);
    std::this_thread::sleep_for(50ms);
    board.TIMEINIT(); // a late answer of an earlier cycle is dropped
    EXPECT_EQ(board.READBYTE(), -1);
    EXPECT_EQ(board.READBYTE(), -1); // at once, after the time-out

    const unsigned char late = 42;
    ASSERT_EQ(write(master, &late, 1), 1);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(board.READBYTE(), 42) << "a byte that arrives ends the time-out";
    board.SENDBYTE(1);
    board.flush();
    unsigned char got = 0;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(read(master, &got, 1), 1);
    EXPECT_EQ(got, 1);
    board.CLOSECOM();
    close(master);
}

TEST_F(SerialBoardTest, BoardThatVanishesMidCycleAndComesBack)
{
    const std::string link = tempPath("com4");
    auto sim = std::make_unique<Simulator>(
        std::vector<std::string>{"--wave", "ramp", "--pace", "--vanish-after", "100", "--link", link});
    pointCom4At(link);
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);

    // What arrived before the hang-up comes in order; bytes still in flight or
    // not yet read when the terminal hangs up are gone, as on a pulled adapter
    // (on a busy machine that can be all of them). The rest is -1.
    const values::Samples s = cycle(board);
    int arrived = 0;
    while (arrived < 513 && s[arrived] == arrived)
        ++arrived;
    EXPECT_LE(arrived, 100);
    for (int k = arrived; k < 513; ++k)
        ASSERT_EQ(s[k], -1) << k;
    for (int i = 0; i < 200 && !sim->exited(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(sim->exited());
    board.READBYTE(); // notices the hang-up
    EXPECT_FALSE(board.isOpen());

    const auto start = std::chrono::steady_clock::now();
    for (auto v : cycle(board))
        ASSERT_EQ(v, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "a gone device costs nothing";
    EXPECT_EQ(board.OPENCOM("COM4:38400,N,8,1"), 0) << "not back yet";

    sim = std::make_unique<Simulator>(std::vector<std::string>{"--wave", "ramp", "--link", link});
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,1"), 0) << "back again";
    EXPECT_EQ(cycle(board)[200], 200);
}

TEST_F(SerialBoardTest, ClosingGivesThePortBackForTheNextOpen)
{
    // The simulator holds the terminal all along, as a getty or a second
    // program would: the exclusive mark must not outlive the scope's own hold.
    Simulator sim({"--wave", "ramp"});
    pointCom4At(sim.path());
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);
    board.CLOSECOM();
    const int fd = open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << "an ordinary user is refused here while the mark stays";
    int exclusive = -1;
    ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "root walks through the mark; look at it directly";
    close(fd);

    // Close, open, as a check box does.
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,1"), 0);
    board.CLOSECOM();
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,1"), 0);
    EXPECT_EQ(cycle(board)[300], 300 % 256);
}

TEST_F(SerialBoardTest, BoardThatStopsReadingCostsOneTimeout)
{
    Simulator sim({"--wave", "constant", "--value", "77"});
    pointCom4At(sim.path());
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);
    ASSERT_EQ(cycle(board)[0], 77);

    // The board hangs while it holds the line: nothing drains the output queue.
    sim.pause();
    const auto fillStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 1 << 20; ++i)
        board.SENDBYTE(34);
    board.flush();
    EXPECT_LT(std::chrono::steady_clock::now() - fillStart, 2s) << "a million bytes to a full queue";

    // A byte each waiting 100 ms made a cycle last 205 s; now one time-out for
    // the sends and one for the reads.
    const auto start = std::chrono::steady_clock::now();
    const values::Samples stalled = cycle(board);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(stalled[0], -1);
    EXPECT_TRUE(board.isOpen());

    // Back again: once it has worked off what was queued, the cycles are whole.
    sim.resume();
    std::this_thread::sleep_for(500ms);
    for (int round = 0; round < 2; ++round) {
        const values::Samples s = cycle(board);
        for (int k = 0; k < 513; ++k)
            ASSERT_EQ(s[k], 77) << "sample " << k << " of round " << round;
    }
}

TEST_F(SerialBoardTest, PortInUseCannotBeShared)
{
    Simulator sim({});
    pointCom4At(sim.path());
    boardlink::SerialBoard first, second;
    ASSERT_NE(first.OPENCOM("COM4:38400,N,8,2"), 0);
    EXPECT_EQ(second.OPENCOM("COM4:38400,N,8,2"), 0);
    first.CLOSECOM();
    EXPECT_NE(second.OPENCOM("COM4:38400,N,8,2"), 0);
}

TEST_F(SerialBoardTest, ClosingRightAfterACycleLetsTheBoardHaveEveryByte)
{
    const std::string log = tempPath("close-log");
    Simulator sim({"--pace", "--wave", "ramp", "--log", log});
    pointCom4At(sim.path());
    boardlink::SerialBoard board;
    std::vector<unsigned char> expected;
    std::vector<double> closeMs;
    for (int round = 0; round < 20; ++round) {
        ASSERT_NE(board.OPENCOM("COM4:38400,N,8,1"), 0);
        cycle(board);
        const auto start = std::chrono::steady_clock::now();
        board.CLOSECOM();
        closeMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        expected.insert(expected.end(), {1, 1});
        for (int i = 0; i < 512; ++i)
            expected.insert(expected.end(), {34, 27});
    }
    EXPECT_EQ(waitForBytes(log, expected.size()), expected) << "pairs of 34/27 lost at a close";
    std::sort(closeMs.begin(), closeMs.end());
    std::printf("close after a cycle: median %.2f ms, max %.2f ms\n", closeMs[10], closeMs.back());
    std::remove(log.c_str());
}

// Under "Auto" a cycle starts every 500 ms. The board stalls for a while (it
// stops taking bytes, the host queues the requests), then runs again and
// answers every request it finds queued, back to back. What the host cannot
// take back goes out first: a pseudo-terminal keeps 4,095 bytes past a flush
// (its line discipline's buffer), as an adapter keeps what is in its FIFO, and
// the cycles' own bytes queue behind them until the wire has caught up.
//
// Judged against the simulator's log of what was on its wire. From the resume
// on, a frame is nothing or one whole answer that came in after its cycle
// began: never a piece, never anything older. (An answer to a queued request
// that comes in during the cycle was sampled then: it shows the signal as it
// is.) Each cycle whose request and answer went through as if the stall had
// left nothing behind gets its own answer.
struct Stall {
    const char* name;
    std::chrono::milliseconds length;
};

void PrintTo(const Stall& stall, std::ostream* out)
{
    *out << stall.name;
}

class StalledBoard : public SerialBoardTest, public ::testing::WithParamInterface<Stall> { };

TEST_P(StalledBoard, NoFrameIsOlderThanItsCycleAndSoonEachIsItsOwn)
{
    const std::string answers = tempPath(std::string("stall-answers-") + GetParam().name);
    const std::string wire = tempPath(std::string("stall-wire-") + GetParam().name);
    std::remove(answers.c_str());
    Simulator sim({"--pace", "--wave", "sine", "--noise", "20", "--answers", answers, "--wire-log", wire});
    pointCom4At(sim.path());
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);

    // steady_clock is the simulator's CLOCK_MONOTONIC: its log's times compare with these.
    using Clock = std::chrono::steady_clock;
    const auto ns = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    };
    struct Cycle {
        long long began;
        std::vector<int> frame;
    };
    std::vector<Cycle> cycles; // those after the board resumed

    const auto begin = Clock::now();
    const auto pauseAt = begin + 2s, resumeAt = pauseAt + GetParam().length, end = resumeAt + 8s;
    bool paused = false, resumed = false;
    for (auto tick = begin; tick < end; tick += 500ms) {
        std::this_thread::sleep_until(tick);
        if (!paused && Clock::now() >= pauseAt) {
            sim.pause();
            paused = true;
        }
        if (paused && !resumed && Clock::now() >= resumeAt) {
            sim.resume();
            resumed = true;
        }
        // One cycle as the window runs it.
        const long long began = ns(Clock::now());
        board.TIMEINIT();
        board.SENDBYTE(1);
        board.DELAY(200.0);
        board.SENDBYTE(1);
        std::vector<int> frame;
        for (int k = 0; k < 513; ++k)
            frame.push_back(board.READBYTE());
        for (int i = 0; i < 512; ++i)
            boardlink::SendSegmentBytes(board);
        board.flush();
        if (resumed)
            cycles.push_back({began, std::move(frame)});
    }
    board.CLOSECOM();
    sim.stop(); // its logs are whole once it has ended

    std::vector<WireByte> rx, tx;
    ReadWireLog(wire, rx, tx);
    const auto sent = AnswersLogged(answers);
    // The requests the board took, in turn, by where their second 1 is in
    // what it received: answer n answers request n. The cycles after the
    // resume sent the last ones, one each; the ones before them are what the
    // stall left queued.
    const std::vector<std::size_t> requests = RequestsTaken(rx);
    ASSERT_LE(sent.size(), requests.size()); // the last may still have been on their way in
    ASSERT_LE(tx.size(), 513 * sent.size());
    ASSERT_GE(requests.size(), cycles.size());
    const std::size_t fresh = requests.size() - cycles.size();

    // When each byte sent after the resume would have been through, had the
    // stall left nothing on the wire: once a request and its answer go as if
    // it had not, the link has nothing to excuse it.
    std::vector<long long> unhindered(rx.size(), 0);
    long long wireFree = 0;
    for (std::size_t k = requests[fresh] - 1; k < rx.size(); ++k)
        unhindered[k] = wireFree = std::max(wireFree, rx[k].arrivedOrWritten) + kPacedByteNs;

    int judged = 0, bad = 0;
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const Cycle& c = cycles[i];
        const std::size_t own = fresh + i, request = requests[own];
        const auto match = std::find(sent.begin(), sent.end(), c.frame);
        const bool nothing = std::count(c.frame.begin(), c.frame.end(), -1) == 513;
        const bool caughtUp = rx[request].due == unhindered[request] && own < sent.size() && 513 * own < tx.size() &&
            tx[513 * own].due == rx[request].due + kPacedByteNs;
        judged += caughtUp;
        const char* why = nullptr;
        if (match == sent.end() && !nothing)
            why = "a piece of an answer, or pieces of two";
        else if (match != sent.end() && tx[513 * static_cast<std::size_t>(match - sent.begin())].due < c.began)
            why = "an answer that had begun to come in before the cycle";
        else if (caughtUp && sent[own] != c.frame)
            why = nothing ? "nothing, with the wire caught up" : "not its own answer, with the wire caught up";
        if (why) {
            ++bad;
            std::printf("cycle %lld ms after the resume: %s\n", (c.began - ns(resumeAt)) / 1000000, why);
        }
    }
    std::printf("after a stall of %lld ms: %d bad of %zu cycles, %d of them with the wire caught up\n",
                static_cast<long long>(GetParam().length.count()), bad, cycles.size(), judged);
    EXPECT_GE(judged, 6) << "the wire never caught up";
    EXPECT_EQ(bad, 0) << "of " << cycles.size() << " cycles after a stall of " << GetParam().length.count() << " ms";
    std::remove(answers.c_str());
    std::remove(wire.c_str());
}

INSTANTIATE_TEST_SUITE_P(, StalledBoard,
                         ::testing::Values(Stall{"OneSecond", 1000ms}, Stall{"FiveSeconds", 5000ms},
                                           Stall{"TwentySeconds", 20000ms}),
                         [](const auto& info) { return std::string(info.param.name); });

// Back to back (a capture, "Start" pressed again at once), a cycle's request
// goes out behind the 1,024 bytes of the cycle before, and its answer starts
// that much later: the first read waits for it from when the wire is through,
// not from when it was asked. At 19200 baud those bytes take 587 ms, far past
// the 200 ms pause and the 100 ms time-out.
TEST_F(SerialBoardTest, BackToBackCyclesWaitForWhatIsStillOnTheWire)
{
    Simulator sim({"--pace", "--baud", "19200", "--wave", "ramp"});
    pointCom4At(sim.path());
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:19200,N,8,2"), 0);
    for (int round = 0; round < 3; ++round) {
        const values::Samples s = cycle(board);
        for (int k = 0; k < 513; ++k)
            ASSERT_EQ(s[k], k % 256) << "sample " << k << " of round " << round;
    }
}

} // namespace
