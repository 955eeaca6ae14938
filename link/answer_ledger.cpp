// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/answer_ledger.h"

#include "values/record.h"

#include <algorithm>

namespace boardlink {
namespace {

// How many requests these bytes make after `ones` 1s in a row; `ones` ends as
// the count after them.
int Requests(std::span<const std::uint8_t> bytes, int& ones)
{
    int requests = 0;
    for (std::uint8_t b : bytes)
        if (b != 1)
            ones = 0;
        else if (++ones == 2) {
            ones = 0;
            ++requests;
        }
    return requests;
}

} // namespace

void AnswerLedger::reset()
{
    *this = AnswerLedger();
}

void AnswerLedger::startCycle()
{
    requested_ = false;
    owedAtRequest_ = 0;
    inStep_ = true;
    firstByte_.reset();
}

bool AnswerLedger::makesRequest(std::span<const std::uint8_t> bytes) const
{
    int ones = ones_;
    return Requests(bytes, ones) > 0;
}

// What is owed, or already there, would come before this request's answer
// and shift it.
void AnswerLedger::requestGoes(bool waiting)
{
    owedAtRequest_ = owed_;
    if (waiting)
        inStep_ = false;
}

void AnswerLedger::wrote(std::span<const std::uint8_t> bytes, Clock::time_point through)
{
    const int requests = Requests(bytes, ones_);
    if (requests == 0)
        return;
    owed_ += static_cast<long>(requests) * values::kSamples;
    requested_ = true;
    requestThrough_ = through;
}

void AnswerLedger::took(std::size_t bytes, Clock::time_point at)
{
    const long n = static_cast<long>(bytes);
    if (n > owed_)
        inStep_ = false; // more than the board owes: it answers nothing that was asked
    owed_ = std::max(0L, owed_ - n);
    if (requested_ && !firstByte_ && n > 0)
        firstByte_ = at;
}

void AnswerLedger::answered(bool whole, Clock::duration allowed)
{
    // An answer owed from before the port opened comes ahead of this cycle's,
    // whose bytes then follow at once (the link looks for them): an answer
    // whole and alone, with nothing owed for earlier requests, is this
    // cycle's own, and the board owed nothing before.
    if (whole && inStep_ && owedAtRequest_ == 0 && requested_)
        known_ = true;
    const bool inTime = firstByte_ && *firstByte_ <= requestThrough_ + allowed;
    if (owedAtRequest_ == 0 || !whole || !inStep_ || !inTime) {
        run_ = 0;
        return;
    }
    if (run_ > 0 && owedAtRequest_ != runOwed_)
        run_ = 0; // some of it came meanwhile: it is on its way, not lost
    runOwed_ = owedAtRequest_;
    if (++run_ < kForgiveAfter)
        return;
    owed_ = std::max(0L, owed_ - owedAtRequest_);
    run_ = 0;
}

} // namespace boardlink
