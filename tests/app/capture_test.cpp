// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frames out for good: korvane-scope --capture run as a script runs it (no
// display), recordings replayed through the simulator, and a recording made in
// the real window under "Auto".

#include "app/capture.h"
#include "app/command_line.h"
#include "app/scope_window.h"
#include "files/recording_reader.h"
#include "link/serial_board.h"
#include "tests/support/capture_program.h"
#include "tests/support/sigrok_cli.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

TEST(Capture, FramesAreWhatTheBoardSentWithoutADisplay)
{
    const std::string answers = tempPath("capture-answers"), csv = tempPath("capture.csv"),
                      errors = tempPath("capture-errors");
    std::remove(answers.c_str());
    std::remove(csv.c_str());
    {
        Simulator sim({"--pace", "--wave", "sine", "--noise", "9", "--answers", answers});
        Program capture({"--port", "COM4=" + sim.path(), "--capture", "5", "--output", csv}, errors);
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
    }
    const auto rows = rowsOf(csv);
    const auto sent = AnswersLogged(answers);
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(sent.size(), 5u);
    for (std::size_t f = 0; f < rows.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(rows[f].number, static_cast<long>(f + 1));
        EXPECT_EQ(rows[f].missing, 0);
        EXPECT_EQ(rows[f].suspect, 0);
        EXPECT_EQ(rows[f].values, sent[f]) << "the board's answer to that cycle";
    }

    // The recording played back by the simulator and captured again: the same frames.
    const std::string again = tempPath("capture-again.csv");
    std::remove(again.c_str());
    {
        Simulator replay({"--pace", "--replay", csv});
        Program capture({"--port", "COM4=" + replay.path(), "--capture", "5", "--output", again}, errors);
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
    }
    const auto replayed = rowsOf(again);
    ASSERT_EQ(replayed.size(), 5u);
    for (std::size_t f = 0; f < replayed.size(); ++f)
        EXPECT_EQ(replayed[f].values, rows[f].values) << "frame " << f;
    for (const auto& p : {answers, csv, errors, again})
        std::remove(p.c_str());
}

// --output FILE.sr: the board's answers as a session another program reads,
// NaN where the board said nothing.
TEST(Capture, ASessionHoldsWhatTheBoardSent)
{
    const std::string answers = tempPath("session-answers"), session = tempPath("capture.sr"),
                      silent = tempPath("silent.bin"), errors = tempPath("session-errors");
    std::remove(answers.c_str());
    {
        Simulator sim({"--pace", "--wave", "sine", "--noise", "9", "--answers", answers});
        Program capture({"--port", "COM4=" + sim.path(), "--capture", "4", "--output", session}, errors);
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
    }
    const auto sent = AnswersLogged(answers);
    ASSERT_EQ(sent.size(), 4u);
    const std::vector<double> values = SigrokValues(session);
    ASSERT_EQ(values.size(), 4u * 513u);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], sent[i / 513][i % 513]) << "sample " << i % 513 << " of frame " << i / 513;
    {
        Simulator sim({"--silent"});
        Program capture({"--port", "COM4=" + sim.path(), "--capture", "1", "--output", silent, "--format", "sr"},
                        errors);
        EXPECT_EQ(capture.exitCode(), app::kCaptureMissedSamples) << textOf(errors);
    }
    const std::vector<double> none = SigrokValues(silent);
    EXPECT_EQ(none.size(), 513u);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](double v) { return std::isnan(v); }));
    for (const auto& p : {answers, session, silent, errors})
        std::remove(p.c_str());
}

// With --setup, a session holds volts at the setup's rate: what the board
// sent, through the calibration, as sigrok's own reader reads it.
TEST(Capture, ASessionWithASetupIsInItsUnitAndRate)
{
    const std::string answers = tempPath("volts-answers"), session = tempPath("volts.sr"),
                      setup = tempPath("volts.ini"), errors = tempPath("volts-errors");
    std::remove(answers.c_str());
    std::ofstream(setup) << "[calibration]\ngain=0.02\noffset=-2.5\nunit=V\n[display]\nrate=20000\n";
    {
        Simulator sim({"--pace", "--wave", "sine", "--noise", "9", "--answers", answers});
        Program capture({"--port", "COM4=" + sim.path(), "--capture", "2", "--output", session, "--setup", setup},
                        errors);
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
    }
    const auto sent = AnswersLogged(answers);
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<double> values = SigrokValues(session);
    ASSERT_EQ(values.size(), 2u * 513u);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_NEAR(values[i], sent[i / 513][i % 513] * 0.02 - 2.5, 1e-5) << "sample " << i % 513;
    const std::string shown = SigrokCli(session, "--show");
    EXPECT_NE(shown.find("Samplerate: 20000\n"), std::string::npos) << shown;
    for (const auto& p : {answers, session, setup, errors})
        std::remove(p.c_str());
}

TEST(Capture, NoPortExitsThreeWithTheReason)
{
    const std::string errors = tempPath("noport-errors");
    Program capture({"--port", "COM4=/nonexistent/ttyUSB0", "--port", "COM3=/nonexistent/ttyUSB1", "--capture", "2"},
                    errors);
    EXPECT_EQ(capture.exitCode(), 3);
    const std::string said = textOf(errors);
    EXPECT_NE(said.find("/nonexistent/ttyUSB0: not present"), std::string::npos) << said;
    EXPECT_NE(said.find("no port opened"), std::string::npos) << said;
    std::remove(errors.c_str());
}

TEST(Capture, SigtermEndsItAfterTheCycleWithTheFileWhole)
{
    const std::string csv = tempPath("term.csv"), errors = tempPath("term-errors");
    std::remove(csv.c_str());
    Simulator sim({"--pace"});
    Program capture({"--port", "COM4=" + sim.path(), "--capture", "1000", "--output", csv}, errors);
    // Stopped in the middle of its third cycle or so.
    QTest::qWait(1100);
    capture.signal(SIGTERM);
    EXPECT_EQ(capture.exitCode(), 128 + SIGTERM)
        << "it ends by the signal, after the file is whole; " << textOf(errors);
    const auto rows = rowsOf(csv);
    EXPECT_GE(rows.size(), 2u);
    EXPECT_LT(rows.size(), 10u);
    const std::string text = textOf(csv);
    EXPECT_EQ(text.back(), '\n') << "no half row at the end";
    std::remove(csv.c_str());
    std::remove(errors.c_str());
}

// A session stopped by a signal is written whole, with the frames taken.
TEST(Capture, SigtermStillWritesTheSession)
{
    const std::string session = tempPath("term.sr"), errors = tempPath("term-session-errors");
    std::remove(session.c_str());
    Simulator sim({"--pace"});
    Program capture({"--port", "COM4=" + sim.path(), "--capture", "1000", "--output", session}, errors);
    QTest::qWait(1100);
    capture.signal(SIGTERM);
    EXPECT_EQ(capture.exitCode(), 128 + SIGTERM) << textOf(errors);
    files::RecordingReader reader;
    ASSERT_TRUE(reader.open(QString::fromStdString(session)).ok());
    values::Frame frame;
    long frames = 0;
    while (reader.next(frame))
        ++frames;
    EXPECT_GE(frames, 2);
    EXPECT_LT(frames, 10);
    EXPECT_EQ(reader.error(), QString());
    EXPECT_EQ(SigrokValues(session).size(), static_cast<std::size_t>(frames) * 513u);
    std::remove(session.c_str());
    std::remove(errors.c_str());
}

// The ways a capture ends, each with its exit status and what it says.
struct ExitCase {
    const char* name;
    std::vector<std::string> simulator; // empty: none
    std::vector<std::string> args; // after --port COM4=the simulator; "CSV" is a new file
    const char* out; // standard output
    int status;
    const char* says;
    int rows; // written to CSV; -1: not looked at
    int missingEach;
};
const ExitCase kExitCases[] = {
    {"every frame whole", {"--pace"}, {"--capture", "2", "--output", "CSV"}, "/dev/null", 0, "", 2, 0},
    {"the file cannot be made",
     {"--pace"},
     {"--capture", "2", "--output", "/nonexistent/dir/frames.csv"},
     "/dev/null",
     app::kCaptureWritingFailed,
     "/nonexistent/dir/frames.csv",
     -1,
     0},
    {"standard output is full",
     {"--pace"},
     {"--capture", "2"},
     "/dev/full",
     app::kCaptureWritingFailed,
     "standard output could not be written",
     -1,
     0},
    {"the board is silent",
     {"--silent"},
     {"--capture", "2", "--output", "CSV"},
     "/dev/null",
     app::kCaptureMissedSamples,
     "2 of 2 frames missed samples",
     2,
     513},
    {"no port", {}, {"--capture", "2"}, "/dev/null", app::kCaptureNoPort, "no port opened", -1, 0},
    {"a wrong command line",
     {"--pace"},
     {"--capture", "0"},
     "/dev/null",
     app::kUsageError,
     "--capture takes a number of frames from 1",
     -1,
     0},
};

// What a script can tell from the exit status alone, with the reason on
// standard error and the rows as they came.
TEST(Capture, ExitStatusSaysHowItWent)
{
    const std::string csv = tempPath("status.csv"), errors = tempPath("status-errors");
    for (const ExitCase& row : kExitCases) {
        SCOPED_TRACE(row.name);
        std::remove(csv.c_str());
        std::unique_ptr<Simulator> sim;
        if (!row.simulator.empty())
            sim = std::make_unique<Simulator>(row.simulator);
        std::vector<std::string> args{"--port", "COM4=" + (sim ? sim->path() : std::string("/nonexistent/tty4")),
                                      "--port", "COM3=/nonexistent/tty3"};
        for (const std::string& a : row.args)
            args.push_back(a == "CSV" ? csv : a);
        Program capture(args, errors, row.out);
        EXPECT_EQ(capture.exitCode(), row.status) << textOf(errors);
        EXPECT_NE(textOf(errors).find(row.says), std::string::npos) << textOf(errors);
        if (row.rows < 0)
            continue;
        const auto written = rowsOf(csv);
        ASSERT_EQ(written.size(), static_cast<std::size_t>(row.rows));
        for (const Row& r : written)
            EXPECT_EQ(r.missing, row.missingEach);
    }
    std::remove(csv.c_str());
    std::remove(errors.c_str());
}

// --capture --demo starts the simulator beside the program and takes its frames.
TEST(Capture, WithTheDemoItTakesTheSimulatorsFrames)
{
    const std::string csv = tempPath("demo.csv"), errors = tempPath("demo-errors");
    std::remove(csv.c_str());
    Program capture({"--demo", "--capture", "3", "--output", csv}, errors);
    ASSERT_EQ(capture.exitCode(), 0) << textOf(errors);
    EXPECT_NE(textOf(errors).find("demo: the board simulator on /dev/pts/"), std::string::npos) << textOf(errors);
    const auto rows = rowsOf(csv);
    ASSERT_EQ(rows.size(), 3u);
    for (const Row& r : rows) {
        EXPECT_EQ(r.missing, 0);
        const auto [low, high] = std::minmax_element(r.values.begin(), r.values.end());
        EXPECT_GT(*high - *low, 60) << "the demo's sine, swinging round midscale";
    }
    EXPECT_NE(rows[0].values, rows[1].values) << "a frame each, each with its own noise";
    std::remove(csv.c_str());
    std::remove(errors.c_str());
}

// Ctrl+C in the terminal reaches the whole job; the demo's simulator is not
// part of it, and still answers the cycle under way: every row is whole.
TEST(Capture, CtrlCWithTheDemoEndsAfterAWholeCycle)
{
    const std::string csv = tempPath("demo-ctrl-c.csv"), errors = tempPath("demo-ctrl-c-errors");
    std::remove(csv.c_str());
    Program capture({"--demo", "--capture", "100", "--output", csv}, errors);
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesIn(csv) >= 1 + 2; }, 10000)) << textOf(errors);
    QTest::qWait(150); // in the next cycle's pause
    capture.groupSignal(SIGINT);
    EXPECT_EQ(capture.exitCode(), 128 + SIGINT) << textOf(errors);
    const auto rows = rowsOf(csv);
    ASSERT_GE(rows.size(), 3u) << "the cycle under way has its row";
    for (const Row& r : rows)
        EXPECT_EQ(r.missing, 0) << "frame " << r.number;
    std::remove(csv.c_str());
    std::remove(errors.c_str());
}

// The window records through the frame signal: every cycle's frame, in order.
TEST(Capture, RecordingUnderAutoHoldsEveryFrameInOrder)
{
    Simulator sim({"--pace", "--wave", "sine", "--noise", "9"});
    setenv("ELEXS_COM4", sim.path().c_str(), 1);
    QTemporaryDir dir;
    boardlink::SerialBoard board;
    app::ScopeWindow window(board, board, dir.path());
    window.load();
    std::vector<std::vector<int>> shown;
    QObject::connect(&window, &app::ScopeWindow::frameAcquired,
                     [&](const values::Frame& f) { shown.emplace_back(f.samples.begin(), f.samples.end()); });
    const QString path = dir.filePath(QStringLiteral("recording.csv"));
    ASSERT_TRUE(window.startRecording(path));
    window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 6; }, 6000));
    window.stopRecording();
    window.close();
    unsetenv("ELEXS_COM4");
    const auto rows = rowsOf(path.toStdString());
    ASSERT_EQ(rows.size(), shown.size());
    for (std::size_t f = 0; f < rows.size(); ++f) {
        EXPECT_EQ(rows[f].number, static_cast<long>(f + 1));
        EXPECT_EQ(rows[f].values, shown[f]) << "frame " << f;
    }
}

// Lines in a file being written: a row counts once its line end is there.
long linesIn(const std::string& path)
{
    const std::string text = textOf(path);
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// Two captures into one file: the second is refused, naming the first, which
// goes on alone, so the file holds one run of frames.
TEST(Capture, ASecondCaptureIntoTheSameFileIsRefusedNamingTheFirst)
{
    const std::string csv = tempPath("shared.csv"), errors = tempPath("shared-errors"),
                      refused = tempPath("shared-refused");
    std::remove(csv.c_str());
    Simulator sim({"--pace"}), other({"--pace"});
    Program first({"--port", "COM4=" + sim.path(), "--capture", "1000", "--output", csv}, errors);
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesIn(csv) >= 2; }, 10000)) << textOf(errors);
    {
        Program second({"--port", "COM4=" + other.path(), "--capture", "3", "--output", csv}, refused);
        EXPECT_EQ(second.exitCode(), 1) << "its file could not be written";
    }
    const std::string said = textOf(refused);
    EXPECT_NE(said.find("korvane-scope: " + csv + " is being recorded by another program (pid " +
                        std::to_string(first.pid()) + ").\n"),
              std::string::npos)
        << said;
    const long before = linesIn(csv);
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesIn(csv) > before; }, 10000)) << "the first goes on";
    first.signal(SIGTERM);
    EXPECT_EQ(first.exitCode(), 128 + SIGTERM) << "ended by the signal, its file whole: " << textOf(errors);
    const auto rows = rowsOf(csv);
    for (std::size_t f = 0; f < rows.size(); ++f)
        EXPECT_EQ(rows[f].number, static_cast<long>(f + 1)) << "one run of frames, nothing between";
    for (const auto& p : {csv, errors, refused})
        std::remove(p.c_str());
}

// The output's folder deleted while it runs: it stops at the next frame with
// the reason, and its exit status says the output failed.
TEST(Capture, AnOutputWhoseFolderIsDeletedStopsItWithTheReason)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("frames %1 %2"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const std::string csv = (folder + QStringLiteral("/run.csv")).toStdString(), errors = tempPath("gone-errors");
    Simulator sim({"--pace"});
    Program capture({"--port", "COM4=" + sim.path(), "--capture", "1000", "--output", csv}, errors);
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesIn(csv) >= 2; }, 10000)) << textOf(errors);
    const long seen = linesIn(csv) - 1;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const bool stopped = QTest::qWaitFor([&] { return textOf(errors).find(" stopped: ") != std::string::npos; }, 5000);
    capture.signal(SIGTERM); // should it still run, this ends it (with 0)
    EXPECT_NE(capture.exitCode(), 0);
    ASSERT_TRUE(stopped) << textOf(errors);

    const std::string said = textOf(errors);
    const std::string head = "korvane-scope: The recording to " + csv + " stopped: its folder " + folder.toStdString() +
        " was deleted. The ",
                      tail = " frames written before were lost with it.\n";
    const std::size_t at = said.find(head);
    ASSERT_NE(at, std::string::npos) << said;
    const std::size_t end = said.find(tail, at);
    ASSERT_NE(end, std::string::npos) << said;
    const std::string count = said.substr(at + head.size(), end - at - head.size());
    ASSERT_FALSE(count.empty());
    ASSERT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << said;
    EXPECT_GE(std::stol(count), seen) << "every frame seen in the file before it went";
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing made again where it was";
    std::remove(errors.c_str());
}

} // namespace
