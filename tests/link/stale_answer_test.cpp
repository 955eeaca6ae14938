// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A capture that opens the port while the board still owes an answer to
// another program: that program sent its request and stopped, the board
// paused as its answer began and resumed some time into the capture. The
// board replays constant frames (answer n holds n % 250), so each sample says
// which answer it belongs to; every frame is judged against the answers the
// board logged: none may be marked whole unless it is this capture's own.

#include "link/capture_loop.h"
#include "link/serial_board.h"
#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kCycles = 2; // the capture's frames each time

// 250 constant frames, as a recording the simulator replays in turn.
std::string WriteConstantFrames()
{
    const std::string path = tempPath("constant-frames.csv");
    std::ofstream out(path);
    out << "time,number,missing";
    for (int s = 0; s < 513; ++s)
        out << ",s" << s;
    out << "\n";
    for (int k = 0; k < 250; ++k) {
        out << "2026-12-14T00:00:00.000," << k + 1 << ",0";
        for (int s = 0; s < 513; ++s)
            out << "," << k;
        out << "\n";
    }
    return path;
}

long SizeOf(const std::string& path)
{
    struct stat st { };
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

struct Round {
    std::chrono::microseconds stopAfter{0}; // after the earlier answer was stamped: some of its bytes go first
    std::chrono::milliseconds resumeAfter{0}; // after the capture opened the port
};

// One board shared by the rounds: the simulator, its logs, and the port that
// COM4 leads to.
class StaleAnswer : public ::testing::Test {
protected:
    void SetUp() override
    {
        frames_ = WriteConstantFrames();
        answers_ = tempPath("stale-answers");
        stamps_ = tempPath("stale-stamps");
        std::remove(answers_.c_str());
        std::remove(stamps_.c_str());
        sim_ = std::make_unique<Simulator>(
            std::vector<std::string>{"--pace", "--replay", frames_, "--answers", answers_, "--stamps", stamps_});
        setenv("ELEXS_COM4", sim_->path().c_str(), 1);
    }
    void TearDown() override
    {
        sim_.reset();
        unsetenv("ELEXS_COM4");
        for (const std::string& path : {frames_, answers_, stamps_})
            std::remove(path.c_str());
    }

    // The earlier program's request and the board's pause as its answer
    // begins; then the capture, with the board resuming meanwhile. The
    // returned lines name each fault of the capture's frames.
    std::vector<std::string> run(const Round& round)
    {
        const std::size_t before = AnswersLogged(answers_).size();
        {
            boardlink::SerialBoard earlier;
            EXPECT_NE(earlier.OPENCOM("COM4:38400,N,8,2"), 0);
            const long stamped = SizeOf(stamps_);
            earlier.TIMEINIT();
            earlier.SENDBYTE(1);
            earlier.DELAY(boardlink::kRequestPauseMs);
            earlier.SENDBYTE(1);
            earlier.flush();
            const auto giveUp = Clock::now() + 2s;
            while (SizeOf(stamps_) == stamped && Clock::now() < giveUp)
                std::this_thread::yield();
            std::this_thread::sleep_for(round.stopAfter);
            sim_->pause();
        } // it stops there: its port closes

        boardlink::SerialBoard board;
        EXPECT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);
        std::thread resume([&, opened = Clock::now()] {
            std::this_thread::sleep_until(opened + round.resumeAfter);
            sim_->resume();
        });
        std::vector<boardlink::Frame> frames;
        boardlink::CaptureStop stop;
        boardlink::Capture(
            board, board, {kCycles, 0ms, boardlink::CycleWireTime(board.settings()), false},
            [&](const boardlink::Frame& f) {
                frames.push_back(f);
                return true;
            },
            stop);
        resume.join();
        board.CLOSECOM();
        // The board works off what is queued before the next round.
        const std::size_t all = before + 1 + kCycles;
        for (int i = 0; i < 100 && AnswersLogged(answers_).size() < all; ++i)
            std::this_thread::sleep_for(20ms);
        std::this_thread::sleep_for(200ms);
        const std::vector<std::vector<int>> answers = AnswersLogged(answers_);
        if (answers.size() != all)
            return {"the board answered " + std::to_string(answers.size() - before) + " requests, not " +
                    std::to_string(1 + kCycles)};
        return judge(frames, answers, before);
    }

    // A frame marked whole must be its cycle's own answer; a sample of the
    // earlier program's answer is never presented as this frame's own.
    static std::vector<std::string> judge(const std::vector<boardlink::Frame>& frames,
                                          const std::vector<std::vector<int>>& answers, std::size_t earlier)
    {
        std::vector<std::string> faults;
        if (frames.size() != static_cast<std::size_t>(kCycles))
            faults.push_back(std::to_string(frames.size()) + " frames");
        for (std::size_t n = 0; n < frames.size(); ++n) {
            const boardlink::Frame& f = frames[n];
            const std::vector<int> samples(f.samples.begin(), f.samples.end());
            const bool own = samples == answers[earlier + 1 + n];
            const int stale = static_cast<int>(std::count(samples.begin(), samples.end(), answers[earlier][0]));
            const std::string frame = "frame " + std::to_string(n + 1) + " (missing " + std::to_string(f.missing) +
                ", suspect " + std::to_string(f.suspect) + ", " + std::to_string(stale) +
                " samples of the earlier answer): ";
            if (f.whole() && !own)
                faults.push_back(frame + "marked whole, and not its own answer");
            else if (stale > f.suspect)
                faults.push_back(frame + "samples of the earlier answer presented as its own");
        }
        return faults;
    }

    std::unique_ptr<Simulator> sim_;
    std::string frames_, answers_, stamps_;
};

std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

TEST_F(StaleAnswer, NoFrameIsMarkedWholeWhateverWhenTheBoardResumes)
{
    const struct {
        const char* name;
        std::chrono::milliseconds resume;
    } rows[] = {
        {"during the quiet line and the pause", 100ms},
        {"about when the request goes", 200ms},
        {"as the request's answer is due", 250ms},
        {"as the reads give up", 300ms},
        {"after the first cycle", 400ms},
    };
    for (const auto& row : rows) {
        const std::vector<std::string> faults = run({0us, row.resume});
        EXPECT_TRUE(faults.empty()) << row.name << " (" << row.resume.count() << " ms):" << Lines(faults);
    }
}

// The earlier answer cut at random points, some of its bytes sent before the
// pause, and the board back at random moments of the capture.
TEST_F(StaleAnswer, NoFrameIsMarkedWholeAtRandomStopsAndResumes)
{
    const unsigned seed = 3401;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> stopAfter(0, 2000), resumeAfter(150, 450);
    for (int round = 0; round < 3; ++round) {
        const Round r{std::chrono::microseconds(stopAfter(random)), std::chrono::milliseconds(resumeAfter(random))};
        const std::vector<std::string> faults = run(r);
        EXPECT_TRUE(faults.empty()) << "seed " << seed << ", round " << round + 1 << ": stopped " << r.stopAfter.count()
                                    << " us after the earlier answer began, resumed " << r.resumeAfter.count()
                                    << " ms into the capture:" << Lines(faults);
    }
}

// What people rely on: on a board that owes nothing, the first Start gives a
// whole frame, its own answer.
TEST_F(StaleAnswer, AnIdleBoardsFirstFrameIsWhole)
{
    for (int round = 0; round < 3; ++round) {
        const std::size_t before = AnswersLogged(answers_).size();
        boardlink::SerialBoard board;
        ASSERT_NE(board.OPENCOM("COM4:38400,N,8,2"), 0);
        const boardlink::Samples samples = boardlink::Acquire(board);
        const boardlink::Frame frame = boardlink::MakeFrame(board, samples, 1);
        board.CLOSECOM();
        std::this_thread::sleep_for(50ms);
        const std::vector<std::vector<int>> answers = AnswersLogged(answers_);
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_EQ(std::vector<int>(samples.begin(), samples.end()), answers.back()) << "round " << round + 1;
        EXPECT_TRUE(frame.whole()) << "round " << round + 1 << ": missing " << frame.missing << ", suspect "
                                   << frame.suspect;
    }
}

} // namespace
