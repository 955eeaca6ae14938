// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// korvane-scope --capture when the board goes away and comes back, and when a
// signal comes at any moment: judged by the rows written, the exit status and
// the simulator's own log of what came over the wire.

#include "app/capture.h"
#include "tests/support/capture_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>

namespace {

using std::chrono::milliseconds;

// A cycle's own time on the wire at 38400 8N2: the pause, two requests, the
// answer. No cycle starts sooner than this after the one before.
constexpr double kLeastCycleMs = 200 + 515 * 11 * 1000.0 / 38400;

// The simulator goes away for a second while twelve frames are captured. The
// rows while it is away say so, one a cycle and no faster than the wire; with
// --reopen it is opened again and whole frames, each an answer it sent, follow.
TEST(CaptureOutage, ALostBoardGivesHonestRowsAndComesBackWithReopen)
{
    for (bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "--reopen" : "without --reopen");
        const std::string link = tempPath("outage-com4"), csv = tempPath("outage.csv"),
                          errors = tempPath("outage-errors"), answers = tempPath("outage-answers");
        for (const auto& p : {csv, answers})
            std::remove(p.c_str());
        const std::vector<std::string> simArgs{"--pace", "--wave", "sine",      "--noise", "9",
                                               "--link", link,     "--answers", answers};
        auto sim = std::make_unique<Simulator>(simArgs);
        std::vector<std::string> args{"--port", "COM4=" + link, "--capture", "12", "--output", csv};
        if (reopen)
            args.push_back("--reopen");
        Program capture(args, errors);
        ASSERT_TRUE(QTest::qWaitFor([&] { return linesIn(csv) >= 1 + 3; }, 5000));
        sim.reset(); // gone: the terminal hangs up
        QTest::qWait(1000);
        sim = std::make_unique<Simulator>(simArgs);
        EXPECT_EQ(capture.exitCode(), app::kCaptureMissedSamples) << textOf(errors);
        sim.reset();

        const auto rows = rowsOf(csv);
        const auto sent = AnswersLogged(answers);
        ASSERT_EQ(rows.size(), 12u);
        std::size_t answer = 0; // whole rows are the answers sent, in order
        int partial = 0, away = 0;
        std::size_t firstLost = rows.size();
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE("row " + std::to_string(k + 1));
            EXPECT_EQ(rows[k].number, static_cast<long>(k + 1));
            if (rows[k].missing == 0) {
                EXPECT_TRUE(firstLost == rows.size() || reopen) << "whole again without --reopen";
                while (answer < sent.size() && sent[answer] != rows[k].values)
                    ++answer;
                EXPECT_LT(answer, sent.size()) << "a whole row that is no answer the board sent (in order)";
                continue;
            }
            firstLost = std::min(firstLost, k);
            partial += rows[k].missing < 513;
            // The cycle it vanished in ended late; the ones after it end as
            // they start, with nothing to wait for. Times are whole milliseconds.
            if (rows[k].missing == 513 && k > firstLost + 1 && rows[k - 1].missing == 513) {
                ++away;
                EXPECT_GE(rows[k].atMs - rows[k - 1].atMs, kLeastCycleMs - 1) << "rows in a burst";
            }
        }
        EXPECT_LE(partial, 1) << "only the cycle the board vanished in has some of its samples";
        EXPECT_GE(away, 1) << "the cycles while it was away have their rows";
        EXPECT_EQ(rows.back().missing == 0, reopen);
        EXPECT_EQ(textOf(errors).find("opened again") != std::string::npos, reopen) << textOf(errors);
        for (const auto& p : {csv, errors, answers})
            std::remove(p.c_str());
    }
}

// What the simulator saw of one capture run: the 1s that start the cycles, and
// when the last byte came in.
struct Seen {
    std::vector<long long> requests; // when each cycle's first 1 came in
    std::size_t ones = 0;
    long long lastByte = 0;
};

Seen seenIn(const std::string& wireLog)
{
    std::vector<WireByte> rx, tx;
    ReadWireLog(wireLog, rx, tx);
    Seen seen;
    for (const WireByte& b : rx) {
        if (b.byte == 1 && seen.ones++ % 2 == 0)
            seen.requests.push_back(b.arrivedOrWritten);
        seen.lastByte = b.arrivedOrWritten;
    }
    return seen;
}

// SIGINT or SIGTERM at a random moment: the cycle under way ends and its row
// is written, a wait ends at once, no cycle starts after the signal, the file
// is whole and the program ends by that signal.
TEST(CaptureOutage, ASignalAtAnyMomentEndsItPromptly)
{
    const unsigned seed = 4711;
    std::mt19937 random(seed);
    const std::string wire = tempPath("signal-wire"), answers = tempPath("signal-answers"),
                      csv = tempPath("signal.csv"), errors = tempPath("signal-errors");
    for (int run = 0; run < 10; ++run) {
        const int signal = std::uniform_int_distribution<int>(0, 1)(random) ? SIGTERM : SIGINT;
        const int intervalMs = std::array{0, 1000, 2000}[std::uniform_int_distribution<int>(0, 2)(random)];
        const int afterMs = std::uniform_int_distribution<int>(0, 2500)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ": signal " +
                     std::to_string(signal) + " " + std::to_string(afterMs) + " ms in, interval " +
                     std::to_string(intervalMs) + " ms");
        for (const auto& p : {csv, answers})
            std::remove(p.c_str());
        // A simulator a run, stopped before its logs are read: they are whole then.
        auto sim = std::make_unique<Simulator>(std::vector<std::string>{"--pace", "--wave", "sine", "--noise", "9",
                                                                        "--wire-log", wire, "--answers", answers});
        Program capture({"--port", "COM4=" + sim->path(), "--capture", "1000", "--interval", std::to_string(intervalMs),
                         "--output", csv},
                        errors);
        ASSERT_TRUE(QTest::qWaitFor([&] { return linesIn(csv) >= 1; }, 5000)) << "the header, once it runs";
        std::this_thread::sleep_for(milliseconds(afterMs));
        const long long signalled = MonotonicNs();
        capture.signal(signal);
        const int status = capture.exitCode();
        const long long ended = MonotonicNs();
        sim.reset();
        EXPECT_EQ(status, 128 + signal) << textOf(errors);
        const Seen seen = seenIn(wire);

        const std::string text = textOf(csv);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "no half row at the end";
        const auto rows = rowsOf(csv);
        EXPECT_EQ(seen.ones % 2, 0u) << "a cycle left half done";
        EXPECT_EQ(rows.size(), seen.requests.size()) << "a row for every cycle begun, and no other";
        const auto sent = AnswersLogged(answers);
        for (std::size_t k = 0; k < rows.size() && k < sent.size(); ++k) {
            if (rows[k].missing == 0) { // a busy machine may cost a cycle samples; that row says so
                EXPECT_EQ(rows[k].values, sent[k]) << "row " << k + 1;
            }
        }
        // Upper bounds, with room for a busy machine: the simulator reads the
        // first 1 of a cycle begun before the signal a little later, and the
        // program ends within 100 ms of the signal or of its last cycle.
        for (long long request : seen.requests)
            EXPECT_LT((request - signalled) / 1e6, 150.0) << "a cycle begun after the signal";
        EXPECT_LT((ended - std::max(signalled, seen.lastByte)) / 1e6, 100.0 + 250.0) << "ended late";
    }
    for (const auto& p : {wire, answers, csv, errors})
        std::remove(p.c_str());
}

} // namespace
