// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a paced simulator really did, read back from its logs, and frames
// judged against it: which answer the board sent for each request, what it
// was doing at a given moment, and which frames claim to be whole wrongly.

#include "tests/support/simulator.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

// Both logs of one simulator run (--wire-log and --answers), once it has ended.
struct BoardLog {
    std::vector<WireByte> rx, tx; // each byte each way; tx in answers of 513, in order
    std::vector<std::vector<int>> answers; // answer n went to request n
    std::vector<std::size_t> requests; // where in rx each request's second 1 is
};

// The requests in what the board received, counted as the board counts them:
// two 1s in a row; any other byte starts the count again.
inline std::vector<std::size_t> RequestsTaken(const std::vector<WireByte>& rx)
{
    std::vector<std::size_t> requests;
    int ones = 0;
    for (std::size_t k = 0; k < rx.size(); ++k)
        if (rx[k].byte != 1)
            ones = 0;
        else if (++ones == 2) {
            ones = 0;
            requests.push_back(k);
        }
    return requests;
}

inline BoardLog ReadBoardLog(const std::string& wire, const std::string& answers)
{
    BoardLog log;
    ReadWireLog(wire, log.rx, log.tx);
    log.answers = AnswersLogged(answers);
    log.requests = RequestsTaken(log.rx);
    return log;
}

// What the board was doing at a moment (its monotonic clock, ns). An answer is
// on the wire from one byte time before its first byte is due to its last; a
// request from when its first 1 is in to when its second is; the bytes after
// the segments from when the first of them is in to when the last is.
enum class BoardWas { Answering, BetweenTheOnes, TakingSegmentBytes, Idle };

inline const char* Name(BoardWas was)
{
    switch (was) {
    case BoardWas::Answering: return "mid-answer";
    case BoardWas::BetweenTheOnes: return "mid-request";
    case BoardWas::TakingSegmentBytes: return "mid-34/27";
    case BoardWas::Idle: break;
    }
    return "idle";
}

inline BoardWas WhatTheBoardWasDoing(const BoardLog& log, long long ns)
{
    for (std::size_t first = 0; first + 513 <= log.tx.size(); first += 513)
        if (log.tx[first].due - kPacedByteNs <= ns && ns < log.tx[first + 512].due)
            return BoardWas::Answering;
    // The last byte in by then, and the one after it.
    const auto after = std::find_if(log.rx.begin(), log.rx.end(), [&](const WireByte& b) { return b.due > ns; });
    if (after == log.rx.begin() || after == log.rx.end())
        return BoardWas::Idle;
    const int before = std::prev(after)->byte;
    const auto segmentByte = [](int b) { return b == 34 || b == 27; };
    const auto at = static_cast<std::size_t>(after - log.rx.begin());
    if (before == 1 && std::binary_search(log.requests.begin(), log.requests.end(), at))
        return BoardWas::BetweenTheOnes;
    if (segmentByte(before) && segmentByte(after->byte))
        return BoardWas::TakingSegmentBytes;
    return BoardWas::Idle;
}

// A frame as the program presented it, with when its cycle began (TIMEINIT,
// on the simulator's clock).
struct PresentedFrame {
    long long began = 0;
    std::vector<int> samples;
    int missing = 0;
    int suspect = 0;
    bool markedWhole() const { return missing == 0 && suspect == 0; }
};

// Where a frame's samples (up to the first missing one) are in what the board
// sent: "answer 12", "answers 12 (from its sample 265) and 13".
inline std::string WhereItCameFrom(const BoardLog& log, const std::vector<int>& samples)
{
    const auto end = std::find(samples.begin(), samples.end(), -1);
    if (end == samples.begin())
        return "nothing";
    std::vector<int> sent;
    for (const WireByte& b : log.tx)
        sent.push_back(b.byte);
    const auto at = std::search(sent.begin(), sent.end(), samples.begin(), end);
    if (at == sent.end())
        return "bytes in no order the board sent them";
    const auto from = static_cast<std::size_t>(at - sent.begin());
    const std::size_t last = from + static_cast<std::size_t>(end - samples.begin()) - 1;
    const std::string first = std::to_string(from / 513 + 1);
    if (from % 513 == 0 && last == from + 512)
        return "answer " + first;
    std::string where = (last / 513 == from / 513 ? "answer " : "answers ") + first;
    if (from % 513 != 0)
        where += " (from its sample " + std::to_string(from % 513) + ")";
    for (std::size_t a = from / 513 + 1; a <= last / 513; ++a)
        where += (a == last / 513 ? " and " : ", ") + std::to_string(a + 1);
    return where;
}

struct Judgement {
    int whole = 0; // frames marked whole
    // Marked whole, and not the answer the board sent for that cycle: the fault.
    int wronglyWhole = 0;
    // No sample missing, and not their cycle's answer: what a missing count
    // alone would have presented as whole.
    int mixedWithNoneMissing = 0;
    // Their cycle's answer, begun when every earlier answer had long been
    // handed over, and still marked not whole: nothing excuses the mark.
    int ownMarkedNotWhole = 0;
    std::vector<std::string> faults; // a line for each frame wrongly whole, and each own one marked
};

// Frame n of the run against answer n, for runs in which every cycle's request
// reached the board (the caller checks that first). `settle`: how long before
// a cycle began the earlier answers must have been handed to the wire for it
// to count as having nothing else left to come.
inline Judgement JudgeFrames(const BoardLog& log, const std::vector<PresentedFrame>& frames, long long settleNs)
{
    Judgement j;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const PresentedFrame& f = frames[n];
        const bool own = n < log.answers.size() && log.answers[n] == f.samples;
        const bool earlierDone =
            n * 513 <= log.tx.size() && (n == 0 || log.tx[n * 513 - 1].arrivedOrWritten <= f.began - settleNs);
        j.whole += f.markedWhole();
        if (f.missing == 0 && !own)
            ++j.mixedWithNoneMissing;
        std::string fault;
        if (f.markedWhole() && !own) {
            ++j.wronglyWhole;
            fault = "marked whole, but holds " + WhereItCameFrom(log, f.samples);
        } else if (!f.markedWhole() && own && earlierDone) {
            ++j.ownMarkedNotWhole;
            fault = "its own answer and nothing else, marked " + std::to_string(f.suspect) + " suspect";
        }
        if (!fault.empty())
            j.faults.push_back("frame " + std::to_string(n + 1) + ": " + fault);
    }
    return j;
}
