// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cycle.h"
#include "app/held_input.h"
#include "tests/support/recording_board.h"
#include "tests/support/stepped_ticker.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using app::Cycle;

class CycleTest : public ::testing::Test {
protected:
    CycleTest()
    {
        auto stepped = std::make_unique<SteppedTicker>();
        ticker = stepped.get();
        cycle = std::make_unique<Cycle>(board, board, &window, std::move(stepped));
        QObject::connect(cycle.get(), &Cycle::frameAcquired,
                         [this](const boardlink::Frame& f) { frames.push_back(f); });
    }
    // Lets the held cycle under way end, and waits for its frame.
    void endCycle()
    {
        const std::size_t before = frames.size();
        board.releaseCycle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frames.size() > before; }, 5000));
    }

    QWidget window;
    RecordingBoard board;
    SteppedTicker* ticker = nullptr;
    std::unique_ptr<Cycle> cycle;
    std::vector<boardlink::Frame> frames;
};

// The board's calls of a cycle, the trace drawn segment by segment with the
// board's two bytes after each, and then, in this order: the frame, with the
// window idle again, and what was held during the cycle.
TEST_F(CycleTest, OneCycleIsTheBoardsCallsTheDrawingTheFrameThenWhatWasHeld)
{
    std::vector<std::string> order;
    int segments = 0, bytesBehind = 0;
    std::vector<int> drawnFirst;
    cycle->setDrawing([&](const boardlink::Samples& samples, const std::function<void()>& afterSegment) {
        drawnFirst.push_back(samples[0]);
        for (int s = 0; s < 512; ++s) {
            bytesBehind += board.count("SENDBYTE 34") != s + 512 * (static_cast<int>(drawnFirst.size()) - 1);
            afterSegment();
            ++segments;
        }
        order.push_back("drawn");
    });
    QObject::connect(cycle.get(), &Cycle::frameAcquired, [&](const boardlink::Frame& f) {
        order.push_back("frame " + std::to_string(f.number) + (cycle->running() ? " in the cycle" : ""));
    });
    board.bytes.assign(476, 7); // 37 samples do not come
    board.holdCycles();
    cycle->start();
    ASSERT_TRUE(cycle->running());
    cycle->held().hold([&] { order.push_back(cycle->running() ? "held, in the cycle" : "held"); });
    EXPECT_TRUE(order.empty()) << "held until the cycle's end";
    endCycle();

    EXPECT_EQ(board.calls(), RecordingBoard::cycleCalls());
    EXPECT_EQ(segments, 512);
    EXPECT_EQ(bytesBehind, 0) << "each segment's bytes go before the next segment is drawn";
    EXPECT_EQ(order, (std::vector<std::string>{"drawn", "frame 1", "held"}));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].missing, 37);
    EXPECT_EQ(frames[0].samples[475], 7);
    EXPECT_EQ(frames[0].samples[476], -1) << "the frame as the board sent it";

    cycle->start();
    endCycle();
    EXPECT_EQ(frames.back().number, 2);
    EXPECT_EQ(frames.back().missing, 513);
    EXPECT_EQ(drawnFirst, (std::vector<int>{7, -1})) << "each cycle draws its own samples";
}

// Ticks that fall due during a cycle start one cycle after it, not one each;
// none when "Auto" was stopped meanwhile.
TEST_F(CycleTest, TicksDuringACycleCollapseIntoOne)
{
    const struct {
        const char* name;
        bool stoppedDuringTheCycle;
        long cyclesAfterIt;
    } rows[] = {
        {"Auto runs on", false, 1},
        {"Auto stopped during the cycle", true, 0},
    };
    board.holdCycles();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        board.clearCalls();
        cycle->startAuto();
        ticker->step();
        ASSERT_TRUE(cycle->running());
        ticker->step();
        ticker->step();
        if (row.stoppedDuringTheCycle)
            cycle->stopAuto();
        endCycle();
        EXPECT_EQ(cycle->running(), row.cyclesAfterIt > 0);
        if (cycle->running())
            endCycle();
        EXPECT_FALSE(cycle->running()) << "one cycle for all the ticks held";
        EXPECT_EQ(board.count("TIMEINIT"), 1 + row.cyclesAfterIt);
        ticker->step();
        EXPECT_EQ(cycle->running(), !row.stoppedDuringTheCycle) << "the next tick";
        if (cycle->running())
            endCycle();
        cycle->stopAuto();
    }
}

// A message box or a dialog may wait inside an operation: the ticks that fall
// due meanwhile start no cycle, and the next tick after it does.
TEST_F(CycleTest, TicksDuringAnOperationAreDropped)
{
    cycle->startAuto();
    bool innerDone = false;
    cycle->operation([&] {
        EXPECT_EQ(cycle->state(), Cycle::State::Operation);
        cycle->operation([&] { innerDone = true; });
        EXPECT_EQ(cycle->state(), Cycle::State::Operation) << "the outermost one is the operation";
        ticker->step();
        ticker->step();
        EXPECT_FALSE(cycle->running());
    });
    EXPECT_TRUE(innerDone);
    EXPECT_EQ(cycle->state(), Cycle::State::Idle);
    EXPECT_TRUE(board.calls().empty());
    ticker->step();
    EXPECT_TRUE(cycle->running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frames.empty(); }, 5000));
    EXPECT_EQ(board.count("TIMEINIT"), 1) << "the dropped ticks were not kept for later";
}

// "Auto" pressed again keeps its interval; the button follows whether it runs.
TEST_F(CycleTest, AutoStartsOnceAndSaysWhetherItRuns)
{
    QSignalSpy changes(cycle.get(), &Cycle::autoChanged);
    cycle->startAuto();
    cycle->startAuto();
    EXPECT_EQ(ticker->starts, 1);
    EXPECT_TRUE(cycle->autoRuns());
    cycle->stopAuto();
    EXPECT_FALSE(cycle->autoRuns());
    ASSERT_EQ(changes.size(), 3);
    EXPECT_TRUE(changes[1][0].toBool());
    EXPECT_FALSE(changes[2][0].toBool());
}

TEST_F(CycleTest, NothingRunsOnceClosed)
{
    cycle->startAuto();
    EXPECT_TRUE(cycle->close());
    EXPECT_FALSE(cycle->close()) << "closed once";
    EXPECT_EQ(cycle->state(), Cycle::State::Closed);
    EXPECT_FALSE(cycle->autoRuns());
    emit ticker->ticked(); // one that was already due
    cycle->operation([] {});
    EXPECT_EQ(cycle->state(), Cycle::State::Closed);
    EXPECT_TRUE(board.calls().empty());
}

// A window destroyed while the worker waits on the board: the worker's reads
// end first, and the cycle's end is never delivered.
TEST_F(CycleTest, EndingTheWorkWaitsForTheReadsUnderWay)
{
    board.holdCycles();
    cycle->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.count("DELAY 200") == 1; }, 5000));
    board.releaseCycle();
    cycle->endWork();
    EXPECT_EQ(board.count("READBYTE"), 513) << "the reads under way were done";
    QCoreApplication::processEvents();
    EXPECT_TRUE(frames.empty());
    cycle->start();
    EXPECT_EQ(board.count("TIMEINIT"), 1) << "no cycle without its worker";
}

} // namespace
