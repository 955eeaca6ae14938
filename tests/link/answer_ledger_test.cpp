// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ledger that tells whether a cycle's answer is its own alone, fed cycle
// by cycle with what the link wrote, read and saw.

#include "link/answer_ledger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using boardlink::AnswerLedger;

// One cycle as the link reports it: bytes read and dropped before it (the
// quiet line), the request, the answer's bytes, and what followed them.
struct Cycle {
    std::size_t before = 0;
    bool waiting = false; // bytes there, unread, as the request went
    std::size_t answer = 513;
    bool more = false; // bytes after the 513th
    std::chrono::milliseconds firstByte = 1ms; // after the request was through
};

// Runs the cycles in the order the link reports them and gives, for each,
// "in" (in step) or "out".
std::string MarksOf(const std::vector<Cycle>& cycles)
{
    AnswerLedger ledger;
    const std::uint8_t one[] = {1};
    const std::vector<std::uint8_t> segmentBytes = [] {
        std::vector<std::uint8_t> b;
        for (int i = 0; i < 512; ++i)
            b.insert(b.end(), {34, 27});
        return b;
    }();
    auto t = AnswerLedger::Clock::time_point{} + 1h;
    std::string marks;
    for (const Cycle& c : cycles) {
        t += 1s;
        ledger.took(c.before, t);
        ledger.startCycle();
        ledger.wrote(one, t);
        EXPECT_TRUE(ledger.makesRequest(one)) << "after a first 1, a second makes the request";
        ledger.requestGoes(c.waiting);
        ledger.wrote(one, t + 200ms);
        ledger.took(c.answer, t + 200ms + c.firstByte);
        if (c.more)
            ledger.more();
        ledger.answered(c.answer == 513, 20ms);
        EXPECT_FALSE(ledger.makesRequest(segmentBytes));
        ledger.wrote(segmentBytes, t + 500ms);
        marks += marks.empty() ? "" : " ";
        marks += ledger.inStep() ? "in" : "out";
    }
    return marks;
}

TEST(AnswerLedger, TellsWhetherEachAnswerIsItsCyclesAlone)
{
    const Cycle whole, nothing{.answer = 0}, late{.firstByte = 100ms};
    const struct {
        const char* name;
        std::vector<Cycle> cycles;
        const char* marks;
    } rows[] = {
        {"whole answers", {whole, whole}, "in in"},
        {"bytes already there as the request went", {Cycle{.waiting = true}, whole}, "out in"},
        {"more after the 513th", {Cycle{.more = true}, whole}, "out in"},
        {"more than was owed", {Cycle{.answer = 600}, whole}, "out in"},
        {"a cut answer's tail still owed", {whole, Cycle{.answer = 248}, whole}, "in in out"},
        {"a cut answer's tail read in the quiet line", {whole, Cycle{.answer = 248}, Cycle{.before = 265}}, "in in in"},
        {"a missed answer owed, then paid", {whole, nothing, whole, Cycle{.before = 513}}, "in in out in"},
        {"requests the board lost, taken as lost after three whole cycles",
         {whole, nothing, nothing, whole, whole, whole, whole},
         "in in out out out out in"},
        {"answers late in coming never count towards that",
         {whole, nothing, late, late, late, late},
         "in in out out out out"},
        {"a piece of what is owed coming starts the count again",
         {whole, nothing, nothing, whole, whole, Cycle{.before = 100}, whole, whole, whole},
         "in in out out out out out out in"},
        {"a cycle cut short starts it again too",
         {whole, nothing, nothing, whole, whole, Cycle{.answer = 13}, whole, whole, whole},
         "in in out out out out out out out"},
        // What the board owed another program when the port opened is not
        // known until an answer comes whole and alone with nothing else owed.
        {"first answers cut short", {Cycle{.answer = 248}, Cycle{.before = 265}, whole}, "out in in"},
        {"first answers missed, owed until the board lost them",
         {nothing, nothing, whole, whole, whole, whole},
         "out out out out out in"},
        {"a first answer with more after it", {Cycle{.more = true}, whole}, "out in"},
        {"a first answer with bytes already there as the request went", {Cycle{.waiting = true}, whole}, "out in"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MarksOf(row.cycles), row.marks) << row.name;
}

TEST(AnswerLedger, CountsRequestsAsTheBoardDoes)
{
    AnswerLedger ledger;
    const std::uint8_t split[] = {1, 34, 1}, pair[] = {27, 1, 1}, three[] = {1, 1, 1};
    EXPECT_FALSE(ledger.makesRequest(split)) << "a byte between the 1s starts the count again";
    EXPECT_TRUE(ledger.makesRequest(pair));
    ledger.wrote(three, {});
    EXPECT_EQ(ledger.owed(), 513) << "the third 1 starts the next request";
    const std::uint8_t oneMore[] = {1};
    EXPECT_TRUE(ledger.makesRequest(oneMore));
    ledger.wrote(oneMore, {});
    EXPECT_EQ(ledger.owed(), 2 * 513);
    ledger.reset();
    EXPECT_EQ(ledger.owed(), 0) << "a port opened owes nothing";
    EXPECT_FALSE(ledger.makesRequest(oneMore)) << "nor keeps a count of 1s";
}

} // namespace
