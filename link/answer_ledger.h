// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace boardlink {

// Whether a cycle's answer is that cycle's alone. The board answers each
// request (two 1s in a row) with exactly 513 bytes, in turn; the ledger counts
// what it owes for the requests written and what came back. A cycle's answer
// is out of step when an earlier answer was still owed as its request went,
// when bytes were already there then, when more came than was owed, or when
// more followed its 513th. A board that lost requests (switched off, reset)
// owes what it will never send: once kForgiveAfter cycles in a row have come
// whole, in time and alone with the same amount owed, that amount is taken as
// lost. What the board owed another program when the port opened is not
// known: until an answer has come whole and alone for a request with nothing
// else owed (the link looks for a quiet line after it), no answer is in step.
// Plain bookkeeping: the link tells it what it wrote, read and saw.
class AnswerLedger {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kForgiveAfter = 3;

    // A port opened: nothing is owed for its requests, and what was owed
    // before is not known.
    void reset();
    // A cycle starts: nothing seen in it yet.
    void startCycle();

    // Whether these bytes, about to be written, complete a request.
    bool makesRequest(std::span<const std::uint8_t> bytes) const;
    // Its request is about to go; `waiting`: bytes from the board are there, unread.
    void requestGoes(bool waiting);
    // These bytes were written, and are through the wire at `through`.
    void wrote(std::span<const std::uint8_t> bytes, Clock::time_point through);
    // Bytes came from the board; `at`: when the first of them was in.
    void took(std::size_t bytes, Clock::time_point at);
    // More bytes followed the answer's last.
    void more() { inStep_ = false; }
    // The cycle's reads are done: `whole` when none came back empty; its first
    // byte was in time when in no later than `allowed` after the request was through.
    void answered(bool whole, Clock::duration allowed);

    bool inStep() const { return inStep_ && owedAtRequest_ == 0 && known_; }
    // Whether an answer has shown that the board owed nothing else when the port opened.
    bool known() const { return known_; }
    // Answer bytes owed for the requests written.
    long owed() const { return owed_; }

private:
    long owed_ = 0;
    int ones_ = 0; // 1s in a row at the end of what was written, as the board counts them
    bool requested_ = false; // this cycle's request has gone
    long owedAtRequest_ = 0; // owed for earlier requests when it went
    bool inStep_ = true; // nothing but this cycle's answer seen in this cycle
    Clock::time_point requestThrough_;
    std::optional<Clock::time_point> firstByte_; // of this cycle's answer
    int run_ = 0; // cycles in a row that came whole, in time and alone, with runOwed_ owed
    long runOwed_ = 0;
    bool known_ = false; // an answer came whole and alone since the port opened
};

} // namespace boardlink
