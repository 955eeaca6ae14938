// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture loop's timing, its reopening and its stop, on a board whose
// routines return at once, as those of a device that is gone do.

#include "link/capture_loop.h"
#include "tests/support/recording_board.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Notes when each cycle starts and ends, can go away and come back, and runs
// a hook inside a cycle's pause (where a signal could come).
class InstantBoard : public RecordingBoard {
public:
    std::vector<Clock::time_point> starts;
    std::vector<std::string> events; // "cycle", "reopen", "reopened", in order
    int loseAtCycle = -1; // the device goes away in this cycle (from 0)
    int backAtReopen = -1; // the reopen() call (from 1) that finds it back
    int pauseMs = 0; // how long each cycle's pause takes
    std::function<void()> inPause;
    bool reopenedInACycle = false;

    void TIMEINIT() override
    {
        starts.push_back(Clock::now());
        events.push_back("cycle");
        inCycle_ = true;
        if (static_cast<int>(starts.size()) - 1 == loseAtCycle)
            lost_ = true;
        RecordingBoard::TIMEINIT();
    }
    void DELAY(double milliseconds) override
    {
        RecordingBoard::DELAY(milliseconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        if (inPause)
            inPause();
    }
    std::int16_t READBYTE() override
    {
        RecordingBoard::READBYTE();
        return lost_ ? -1 : 100;
    }
    void flush() override { inCycle_ = false; }
    bool lost() const override { return lost_; }
    bool reopen() override
    {
        reopenedInACycle |= inCycle_;
        events.push_back("reopen");
        if (++reopens_ != backAtReopen)
            return false;
        lost_ = false;
        events.push_back("reopened");
        return true;
    }

private:
    bool lost_ = false;
    bool inCycle_ = false;
    int reopens_ = 0;
};

// Every call of every cycle is the one "Start" makes, and nothing else.
void expectWholeCycles(const InstantBoard& board, std::size_t cycles)
{
    std::vector<std::string> expected;
    for (std::size_t c = 0; c < cycles; ++c) {
        const auto one = RecordingBoard::cycleCalls();
        expected.insert(expected.end(), one.begin(), one.end());
    }
    EXPECT_EQ(board.calls(), expected);
}

TEST(CaptureLoop, NoCycleStartsSoonerThanItsIntervalOrTheLeastCycle)
{
    const struct {
        const char* name;
        int intervalMs, leastMs;
        long count;
    } rows[] = {
        {"back to back: the least cycle paces it", 0, 40, 6},
        {"an interval longer than the least cycle", 70, 30, 5},
        {"an interval shorter than the least cycle", 20, 60, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InstantBoard board;
        const boardlink::CaptureStop stop;
        const boardlink::CapturePlan plan{row.count, milliseconds(row.intervalMs), milliseconds(row.leastMs), false};
        const auto before = Clock::now();
        const long taken = boardlink::Capture(
            board, board, plan, [](const boardlink::Frame&) { return true; }, stop);
        const auto after = Clock::now();
        ASSERT_EQ(taken, row.count);
        ASSERT_EQ(board.starts.size(), static_cast<std::size_t>(row.count));
        expectWholeCycles(board, board.starts.size());
        for (std::size_t k = 1; k < board.starts.size(); ++k) {
            EXPECT_GE(ms(board.starts[k] - board.starts[k - 1]), row.leastMs) << "cycle " << k;
            EXPECT_GE(ms(board.starts[k] - before), static_cast<double>(k) * row.intervalMs) << "cycle " << k;
        }
        const double period = std::max(row.intervalMs, row.leastMs);
        EXPECT_LE(ms(after - before), (row.count - 1) * period + 300) << "no wait longer than asked";
    }
}

// Rows while the device is away are written, one a cycle; it comes back
// between cycles only when asked to.
TEST(CaptureLoop, ALostDeviceIsReopenedBetweenCyclesOnlyWhenAsked)
{
    for (bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "reopening on" : "reopening off");
        InstantBoard board;
        board.loseAtCycle = 1;
        board.backAtReopen = 3;
        const boardlink::CaptureStop stop;
        std::vector<int> missing;
        const long taken = boardlink::Capture(
            board, board, {7, milliseconds(0), milliseconds(5), reopen},
            [&](const boardlink::Frame& f) {
                missing.push_back(f.missing);
                EXPECT_EQ(f.number, static_cast<long>(missing.size()));
                return true;
            },
            stop);
        ASSERT_EQ(taken, 7);
        ASSERT_EQ(missing.size(), 7u);
        expectWholeCycles(board, 7);
        EXPECT_FALSE(board.reopenedInACycle);
        // Each reopen() comes before a cycle, from the one after the loss on.
        const int lastLost = reopen ? board.loseAtCycle + board.backAtReopen - 1 : 6;
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(missing[c], c >= board.loseAtCycle && c <= lastLost ? 513 : 0) << "cycle " << c;
        const long reopens = std::count(board.events.begin(), board.events.end(), "reopen");
        EXPECT_EQ(reopens, reopen ? board.backAtReopen : 0);
    }
}

// A stop asked for within a cycle (as a signal may come) lets that cycle end
// and its frame be taken, and starts no other; asked for before the run, no
// cycle at all. A loop that waited out the interval after it would show.
TEST(CaptureLoop, AStopInACycleEndsTheRunAfterIt)
{
    const struct {
        const char* name;
        int stopInCycle; // -1: before the run
        bool whileTaken; // in take() rather than in the pause
    } rows[] = {
        {"before the first cycle", -1, false},
        {"in the first cycle's pause", 0, false},
        {"in the third cycle's pause", 2, false},
        {"while the second frame is taken", 1, true},
    };
    constexpr int kIntervalMs = 400;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InstantBoard board;
        boardlink::CaptureStop stop;
        if (row.stopInCycle < 0)
            stop.request();
        Clock::time_point asked = Clock::now();
        auto ask = [&] {
            asked = Clock::now();
            stop.request();
        };
        board.inPause = [&] {
            if (!row.whileTaken && static_cast<int>(board.starts.size()) - 1 == row.stopInCycle)
                ask();
        };
        long frames = 0;
        const long taken = boardlink::Capture(
            board, board, {100, milliseconds(kIntervalMs), milliseconds(0), false},
            [&](const boardlink::Frame&) {
                if (row.whileTaken && frames == row.stopInCycle)
                    ask();
                ++frames;
                return true;
            },
            stop);
        EXPECT_EQ(taken, row.stopInCycle + 1);
        EXPECT_EQ(frames, taken);
        EXPECT_EQ(board.starts.size(), static_cast<std::size_t>(taken)) << "no cycle after the stop";
        expectWholeCycles(board, board.starts.size());
        EXPECT_LT(ms(Clock::now() - asked), kIntervalMs / 2) << "the interval was not waited out";
    }
}

// A stop from another thread at any moment: a wait ends at once, a cycle under
// way ends first, and no cycle starts after the stop.
TEST(CaptureLoop, AStopAtAnyMomentEndsTheRunPromptly)
{
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    for (int run = 0; run < 16; ++run) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        InstantBoard board;
        board.pauseMs = std::uniform_int_distribution<int>(0, 30)(random);
        const int intervalMs = std::array{0, 400, 1000}[std::uniform_int_distribution<int>(0, 2)(random)];
        const int stopAfterMs = std::uniform_int_distribution<int>(0, 1200)(random);
        boardlink::CaptureStop stop;
        Clock::time_point asked;
        std::thread stopper([&] {
            std::this_thread::sleep_for(milliseconds(stopAfterMs));
            asked = Clock::now();
            stop.request();
        });
        const long taken = boardlink::Capture(
            board, board, {1000000, milliseconds(intervalMs), milliseconds(20), false},
            [](const boardlink::Frame&) { return true; }, stop);
        const auto ended = Clock::now();
        stopper.join();
        EXPECT_EQ(board.starts.size(), static_cast<std::size_t>(taken));
        if (board.starts.empty())
            continue; // stopped before the first cycle
        // Upper bounds, with room for a busy machine. The loop looks at the
        // stop right before a cycle starts, and may be held up from there.
        EXPECT_LT(ms(board.starts.back() - asked), 50) << "a cycle started after the stop";
        // A cycle under way takes its pause; a wait (up to 1 s) ends at once.
        EXPECT_LT(ms(ended - asked), board.pauseMs + 250)
            << "pause " << board.pauseMs << " ms, interval " << intervalMs << " ms";
    }
}

} // namespace
