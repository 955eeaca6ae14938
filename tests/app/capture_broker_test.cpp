// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// --capture --publish when the broker is not there for it: what it costs and
// how the run ends.

#include "app/capture.h"
#include "tests/support/broker.h"
#include "tests/support/capture_program.h"
#include "tests/support/hostile_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace {

// SIGTERM ends the capture at once, by that signal, whatever the broker does;
// how long it took is printed for the notes.
void stopsAtOnce(Program& capture, const std::string& errors, const char* what)
{
    const auto signalled = std::chrono::steady_clock::now();
    capture.signal(SIGTERM);
    EXPECT_EQ(capture.exitCode(), 128 + SIGTERM) << textOf(errors);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
    EXPECT_LT(took.count(), 2000) << "the goal is 100 ms";
    std::cout << what << ": " << took.count() << " ms\n";
}

// Frames that never reached the broker end the capture with a status of its
// own: here the broker comes back during the run under another password, so
// the publisher is refused and the frames since wait for ever.
TEST(Publishing, FramesThatNeverReachedTheBrokerEndInFailure)
{
    const int port = FreePort();
    auto broker = std::make_unique<Broker>(Broker::Options{true, "rig", "right"}, port);
    const std::string csv = tempPath("lost.csv"), errors = tempPath("lost-errors");
    std::remove(csv.c_str());
    constexpr int kFrames = 8;
    Simulator sim({"--pace"});
    Program capture({"--port", "COM4=" + sim.path(), "--capture", std::to_string(kFrames), "--output", csv, "--publish",
                     "mqtt://rig:right@127.0.0.1:" + std::to_string(port) + "/lab/lost"},
                    errors);
    ASSERT_TRUE(WaitFor([&] { return linesIn(csv) >= 3; })) << textOf(errors);
    broker.reset();
    broker = std::make_unique<Broker>(Broker::Options{true, "rig", "changed"}, port);
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(capture.exitCode(), app::kCaptureNotPublished) << textOf(errors);
    EXPECT_EQ(rowsOf(csv).size(), static_cast<std::size_t>(kFrames)) << "every frame written all the same";
    const std::string said = textOf(errors);
    EXPECT_NE(said.find("frames did not reach the broker"), std::string::npos) << said;
    EXPECT_LT(std::chrono::steady_clock::now() - ended, std::chrono::seconds(20))
        << "a refusing broker is not waited for";
    std::remove(csv.c_str());
    std::remove(errors.c_str());
}

// A capture told to stop while its broker does not answer ends at once, by
// the signal, whatever the broker is doing.
TEST(Publishing, ASignalEndsACaptureWaitingForABrokerThatNeverAnswers)
{
    for (const auto kind : {HostileListener::Kind::FullQueue, HostileListener::Kind::Silent}) {
        SCOPED_TRACE(kind == HostileListener::Kind::FullQueue ? "accept queue full" : "never answers");
        HostileListener listener(kind);
        const std::string errors = tempPath("unanswered-errors");
        Program capture({"--capture", "5", "--port", "COM4=/dev/null", "--publish",
                         "mqtt://127.0.0.1:" + std::to_string(listener.port()) + "/lab/x"},
                        errors);
        // Inside the wait for the broker's answer, not before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        stopsAtOnce(capture, errors, "SIGTERM to exit");
        std::remove(errors.c_str());
    }
}

// The broker gone at the end of a run: the wait for it to take the frames
// (up to 30 s) ends at a signal too.
TEST(Publishing, ASignalEndsTheWaitForAnAbsentBrokerToTakeTheLastFrames)
{
    Broker broker;
    const std::string csv = tempPath("absent.csv"), errors = tempPath("absent-errors");
    std::remove(csv.c_str());
    constexpr int kFrames = 5;
    Simulator sim({"--pace"});
    Program capture({"--port", "COM4=" + sim.path(), "--capture", std::to_string(kFrames), "--output", csv, "--publish",
                     broker.url("lab/absent")},
                    errors);
    ASSERT_TRUE(WaitFor([&] { return linesIn(csv) >= 2; })) << textOf(errors);
    broker.stop();
    // Every row written: the capture now waits for the broker.
    ASSERT_TRUE(WaitFor([&] { return linesIn(csv) >= kFrames + 1; })) << textOf(errors);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stopsAtOnce(capture, errors, "SIGTERM while waiting for an absent broker");
    EXPECT_NE(textOf(errors).find("frames did not reach the broker"), std::string::npos) << textOf(errors);
    std::remove(csv.c_str());
    std::remove(errors.c_str());
}

} // namespace
