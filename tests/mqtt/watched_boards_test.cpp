// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a watcher keeps of each board, apart from the others: its frames, and
// whether its last frame is late by its own cycle.

#include "mqtt/watched_boards.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = mqtt::WatchedBoards::Clock;

values::Frame frameAt(long number, std::chrono::milliseconds sent)
{
    values::Frame f;
    f.number = number;
    f.at = std::chrono::system_clock::time_point(1797249787412ms + sent);
    f.samples.fill(static_cast<std::int16_t>(number % 256));
    return f;
}

// Frames sent at `sent` (the board's clock) and come at `arrived` (ours); asked `asked` after the last came.
struct AgeCase {
    const char* name;
    std::vector<std::chrono::milliseconds> sent;
    std::vector<std::chrono::milliseconds> arrived;
    std::chrono::milliseconds asked;
    bool known;
    bool late;
};

const AgeCase kAges[] = {
    {"no frame yet: no age", {}, {}, 0ms, false, false},
    {"one frame: no cycle, never late", {0ms}, {0ms}, 3600s, true, false},
    {"within three cycles", {0ms, 500ms}, {0ms, 500ms}, 1500ms, true, false},
    {"just past three cycles", {0ms, 500ms}, {0ms, 500ms}, 1501ms, true, true},
    {"a slow board's own cycle: not late at 10 s", {0ms, 5000ms}, {0ms, 5000ms}, 10s, true, false},
    {"a backlog that came at once keeps the board's cycle", {0ms, 500ms, 1000ms}, {9s, 9s, 9s}, 1200ms, true, false},
    {"a backlog, then silence: late", {0ms, 500ms, 1000ms}, {9s, 9s, 9s}, 1600ms, true, true},
    {"times that go back say nothing of the cycle", {0ms, 500ms, 100ms}, {0ms, 500ms, 1000ms}, 1400ms, true, false},
};

TEST(WatchedBoards, ALastFrameIsLatePastThreeOfItsBoardsCycles)
{
    for (const AgeCase& c : kAges) {
        mqtt::WatchedBoards boards;
        const Clock::time_point start{};
        for (std::size_t i = 0; i < c.sent.size(); ++i)
            boards.takeFrame("lab/a", frameAt(static_cast<long>(i + 1), c.sent[i]), start + c.arrived[i]);
        // Another board's frames, fast and recent, change nothing of this one's.
        boards.takeFrame("lab/b", frameAt(1, 0ms), start);
        boards.takeFrame("lab/b", frameAt(2, 10ms), start + 10ms);
        const Clock::time_point last = start + (c.arrived.empty() ? 0ms : c.arrived.back());
        const auto age = boards.age("lab/a", last + c.asked);
        ASSERT_EQ(age.has_value(), c.known) << c.name;
        if (!age)
            continue;
        EXPECT_EQ(age->since, std::chrono::duration_cast<Clock::duration>(c.asked)) << c.name;
        EXPECT_EQ(age->late, c.late) << c.name;
    }
}

TEST(WatchedBoards, EachBoardKeepsItsOwnNewestFrames)
{
    mqtt::WatchedBoards boards(3);
    for (long n = 1; n <= 5; ++n) {
        EXPECT_EQ(boards.takeFrame("lab/a", frameAt(n, n * 1000ms), Clock::now()), n == 1) << "new only the first time";
        if (n % 2 == 0)
            boards.takeFrame("lab/b", frameAt(100 + n, n * 1000ms), Clock::now());
    }
    EXPECT_TRUE(boards.takePresence("lab/c", "online")) << "a status alone makes a board seen";
    EXPECT_FALSE(boards.takePresence("lab/a", "offline"));

    const auto numbers = [&](const char* board) {
        std::vector<long> out;
        for (const values::Frame& f : boards.find(board)->frames)
            out.push_back(f.number);
        return out;
    };
    EXPECT_EQ(numbers("lab/a"), (std::vector<long>{3, 4, 5})) << "its newest three, oldest first";
    EXPECT_EQ(numbers("lab/b"), (std::vector<long>{102, 104}));
    EXPECT_TRUE(boards.find("lab/c")->frames.empty());
    EXPECT_EQ(boards.find("lab/a")->presence, "offline");
    EXPECT_EQ(boards.find("lab/b")->presence, "");
    EXPECT_EQ(boards.find("lab/d"), nullptr);

    boards.setCapacity(1);
    EXPECT_EQ(numbers("lab/a"), (std::vector<long>{5})) << "a smaller history trims every board";
    EXPECT_EQ(numbers("lab/b"), (std::vector<long>{104}));
}

} // namespace
