// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Short stalls of the board at random points of the cycle (between the two 1s
// of a request, in the middle of an answer, while it takes the 34/27 after the
// segments), judged against what the simulator logged: a frame marked whole is
// exactly the answer the board sent for its cycle's request, and a frame that
// is its own answer with nothing else to come is marked whole.

#include "link/acquisition.h"
#include "link/serial_board.h"
#include "tests/support/board_log.h"
#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock; // the simulator's CLOCK_MONOTONIC: its logs' times compare with these

long long Ns(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// Stops the simulator at a given moment for a given while, on a thread of its
// own (the cycle meanwhile waits in its reads), and keeps when it really did.
class Staller {
public:
    struct Stop {
        long long from, to;
    };

    explicit Staller(Simulator& sim)
        : sim_(sim),
          thread_([this] { run(); })
    {
    }
    ~Staller()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true; // after the stop under way, if any
        }
        wake_.notify_one();
        thread_.join();
    }

    bool idle()
    {
        std::lock_guard lock(mutex_);
        return !plan_;
    }
    void stopAt(Clock::time_point at, std::chrono::milliseconds length)
    {
        {
            std::lock_guard lock(mutex_);
            plan_ = Plan{at, length};
        }
        wake_.notify_one();
    }
    std::vector<Stop> stops()
    {
        std::lock_guard lock(mutex_);
        return stops_;
    }

private:
    struct Plan {
        Clock::time_point at;
        std::chrono::milliseconds length;
    };

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || plan_; });
            if (!plan_)
                return;
            const Plan plan = *plan_;
            lock.unlock();
            std::this_thread::sleep_until(plan.at);
            const long long from = Ns(Clock::now());
            sim_.pause();
            std::this_thread::sleep_for(plan.length);
            sim_.resume();
            const long long to = Ns(Clock::now());
            lock.lock();
            stops_.push_back({from, to});
            plan_.reset();
        }
    }

    Simulator& sim_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Plan> plan_;
    bool quit_ = false;
    std::vector<Stop> stops_;
    std::thread thread_;
};

// The link, with a word to the test as each cycle's first 1 goes (the flush
// at DELAY), from which the test aims its stops.
class WatchedBoard : public boardlink::Board {
public:
    explicit WatchedBoard(boardlink::Board& board)
        : board_(board)
    {
    }
    std::function<void()> atDelay;

    std::int16_t OPENCOM(const std::string& settings) override { return board_.OPENCOM(settings); }
    void CLOSECOM() override { board_.CLOSECOM(); }
    void TIMEINIT() override { board_.TIMEINIT(); }
    void SENDBYTE(std::int16_t value) override { board_.SENDBYTE(value); }
    void DELAY(double milliseconds) override
    {
        if (atDelay)
            atDelay();
        board_.DELAY(milliseconds);
    }
    std::int16_t READBYTE() override { return board_.READBYTE(); }
    void flush() override { board_.flush(); }

private:
    boardlink::Board& board_;
};

// Where a stop is aimed, on the wire's schedule had nothing stalled, from when
// the first 1 goes (at DELAY) and when the bytes before it are through: the
// board between the two 1s of the request, or sending the answer. Empty when
// the two 1s come too close together to aim between them (back to back, 0.3 ms).
std::optional<std::pair<Clock::time_point, Clock::time_point>> AimAtDelay(BoardWas at, Clock::time_point delay,
                                                                          Clock::time_point wireFree)
{
    const auto byte = std::chrono::nanoseconds(kPacedByteNs);
    const auto firstOne = std::max(delay, wireFree) + byte;
    const auto secondOne = std::max(delay + 200ms, firstOne) + byte;
    const auto from = at == BoardWas::BetweenTheOnes ? firstOne + 3ms : secondOne + 2 * byte;
    const auto to = at == BoardWas::BetweenTheOnes ? secondOne - 3ms : secondOne + 513 * byte - 2ms;
    if (to - from < 10ms)
        return std::nullopt;
    return std::pair{from, to};
}

struct StallRun {
    const char* name;
    unsigned seed;
    std::chrono::milliseconds interval; // between cycle starts; 0: back to back, as a capture runs them
    int stalls;
};

void PrintTo(const StallRun& run, std::ostream* out)
{
    *out << run.name;
}

class StallsAtRandomPoints : public ::testing::TestWithParam<StallRun> {
protected:
    void TearDown() override { unsetenv("ELEXS_COM4"); }
};

TEST_P(StallsAtRandomPoints, NoFrameMarkedWholeIsAnythingButItsOwnAnswer)
{
    const StallRun run = GetParam();
    SCOPED_TRACE("seed " + std::to_string(run.seed) + " (" + run.name + ")");
    const std::string answers = tempPath(std::string("random-stall-answers-") + run.name);
    const std::string wire = tempPath(std::string("random-stall-wire-") + run.name);
    std::remove(answers.c_str());
    Simulator sim({"--pace", "--wave", "sine", "--noise", "20", "--seed", std::to_string(run.seed), "--answers",
                   answers, "--wire-log", wire});
    setenv("ELEXS_COM4", sim.path().c_str(), 1);
    boardlink::SerialBoard board;
    ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);

    WatchedBoard watched(board);
    std::mt19937 random(run.seed);
    std::uniform_int_distribution<int> length(50, 900);
    const auto pick = [&](Clock::time_point from, Clock::time_point to) {
        return from + std::chrono::nanoseconds(std::uniform_int_distribution<long long>(0, Ns(to) - Ns(from))(random));
    };
    const BoardWas kinds[] = {BoardWas::BetweenTheOnes, BoardWas::Answering, BoardWas::TakingSegmentBytes};
    std::vector<PresentedFrame> frames;
    std::vector<BoardWas> aimed;
    {
        Staller staller(sim);
        auto wireFree = Clock::now(); // when the last cycle's bytes after the segments are through
        std::optional<BoardWas> aim; // this cycle's stop
        watched.atDelay = [&] {
            if (!aim || *aim == BoardWas::TakingSegmentBytes)
                return;
            auto window = AimAtDelay(*aim, Clock::now(), wireFree);
            if (!window) {
                aim = BoardWas::Answering;
                window = AimAtDelay(*aim, Clock::now(), wireFree);
            }
            staller.stopAt(pick(window->first, window->second), std::chrono::milliseconds(length(random)));
            aimed.push_back(*aim);
        };
        auto next = Clock::now();
        int calm = 0; // cycles after the last stop, so that the run ends on a settled board
        while (calm < 4) {
            std::this_thread::sleep_until(next);
            const auto began = Clock::now();
            next = began + run.interval;
            aim.reset();
            if (static_cast<int>(aimed.size()) < run.stalls && staller.idle())
                aim = kinds[aimed.size() % std::size(kinds)];
            // One cycle as the window and a capture run it.
            const values::Samples samples = boardlink::Acquire(watched);
            for (int i = 0; i < 512; ++i)
                boardlink::SendSegmentBytes(watched);
            watched.flush();
            wireFree = Clock::now() + 1024 * std::chrono::nanoseconds(kPacedByteNs);
            if (aim == BoardWas::TakingSegmentBytes) {
                staller.stopAt(pick(Clock::now() + 5ms, wireFree - 5ms), std::chrono::milliseconds(length(random)));
                aimed.push_back(*aim);
            }
            const values::Frame frame = boardlink::MakeFrame(board, samples, static_cast<long>(frames.size()) + 1);
            frames.push_back({Ns(began), {samples.begin(), samples.end()}, frame.missing, frame.suspect});
            calm = static_cast<int>(aimed.size()) < run.stalls || !staller.idle() ? 0 : calm + 1;
        }
        board.CLOSECOM();
        const std::vector<Staller::Stop> stops = staller.stops();
        ASSERT_EQ(static_cast<int>(stops.size()), run.stalls);
        // The board works off what a stop left queued: every request answered, the last answer sent.
        for (int i = 0; i < 100 && AnswersLogged(answers).size() < frames.size(); ++i)
            std::this_thread::sleep_for(50ms);
        std::this_thread::sleep_for(300ms);
        sim.stop(); // its logs are whole once it has ended

        const BoardLog log = ReadBoardLog(wire, answers);
        ASSERT_EQ(log.requests.size(), frames.size()) << "a cycle's request that never reached the board";
        ASSERT_EQ(log.answers.size(), frames.size());
        ASSERT_EQ(log.tx.size(), 513 * frames.size());

        std::map<BoardWas, int> hit, aimedAt;
        for (std::size_t s = 0; s < stops.size(); ++s) {
            ++hit[WhatTheBoardWasDoing(log, stops[s].from)];
            ++aimedAt[aimed[s]];
        }
        const Judgement j = JudgeFrames(log, frames, std::chrono::nanoseconds(50ms).count());
        std::printf("%s: %zu frames, %d stops (mid-request %d, mid-answer %d, mid-34/27 %d, idle %d); %d marked whole, "
                    "%d of them wrongly; %d with none missing not their own; %d own marked not whole\n",
                    run.name, frames.size(), run.stalls, hit[BoardWas::BetweenTheOnes], hit[BoardWas::Answering],
                    hit[BoardWas::TakingSegmentBytes], hit[BoardWas::Idle], j.whole, j.wronglyWhole,
                    j.mixedWithNoneMissing, j.ownMarkedNotWhole);
        for (const std::string& line : j.faults)
            std::printf("  %s\n", line.c_str());
        EXPECT_EQ(j.wronglyWhole, 0);
        EXPECT_EQ(j.ownMarkedNotWhole, 0);
        // The stops hit where they were aimed, a good part of them (a board
        // still working off an earlier stop is where the aim did not expect).
        for (const auto& [at, count] : aimedAt)
            EXPECT_GE(hit[at], count / 4) << Name(at) << ", aimed at " << count << " times";
    }
    std::remove(answers.c_str());
    std::remove(wire.c_str());
}

INSTANTIATE_TEST_SUITE_P(, StallsAtRandomPoints,
                         ::testing::Values(StallRun{"AutoFirst", 2601, 500ms, 50},
                                           StallRun{"AutoSecond", 2602, 500ms, 50},
                                           StallRun{"BackToBackFirst", 2603, 0ms, 50},
                                           StallRun{"BackToBackSecond", 2604, 0ms, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
