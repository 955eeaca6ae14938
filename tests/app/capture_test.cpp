// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frames out for good: korvane-scope --capture run as a script runs it (no
// display), recordings replayed through the simulator, and a recording made in
// the real window under "Auto".

#include "app/scope_window.h"
#include "link/serial_board.h"
#include "tests/support/simulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

namespace {

struct Row {
    long number = 0;
    int missing = 0;
    std::vector<int> values;
};

// A recording's rows; fails the test on a row that is not whole.
std::vector<Row> rowsOf(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("time,frame,missing,s0,s1,", 0), 0u) << "the header: " << line.substr(0, 40);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, ',');)
            fields.push_back(f);
        EXPECT_EQ(fields.size(), 3u + 513u) << "row " << rows.size() + 1 << " is not whole";
        if (fields.size() != 516)
            break;
        EXPECT_EQ(fields[0].size(), std::string("2026-12-13T15:55:10.123").size()) << fields[0];
        Row r{std::stol(fields[1]), std::stoi(fields[2]), {}};
        for (std::size_t i = 3; i < fields.size(); ++i)
            r.values.push_back(std::stoi(fields[i]));
        rows.push_back(std::move(r));
    }
    return rows;
}

// korvane-scope with these arguments, without any display in its environment.
class Program {
public:
    explicit Program(std::vector<std::string> args, const std::string& errors)
    {
        args.insert(args.begin(), KORVANE_SCOPE);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                v.rfind("QT_QPA_PLATFORM=", 0) != 0)
                env.push_back(v);
        }
        std::vector<char*> envp;
        for (auto& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        EXPECT_EQ(posix_spawn(&pid_, KORVANE_SCOPE, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    void signal(int s) { kill(pid_, s); }
    int exitCode()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
};

std::string textOf(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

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
    EXPECT_EQ(capture.exitCode(), 128 + SIGTERM) << "it ends by the signal, after the file is whole; " << textOf(errors);
    const auto rows = rowsOf(csv);
    EXPECT_GE(rows.size(), 2u);
    EXPECT_LT(rows.size(), 10u);
    const std::string text = textOf(csv);
    EXPECT_EQ(text.back(), '\n') << "no half row at the end";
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
    app::ScopeWindow window(board, dir.path());
    window.load();
    std::vector<std::vector<int>> shown;
    QObject::connect(&window, &app::ScopeWindow::frameAcquired,
                     [&](const boardlink::Frame& f) { shown.emplace_back(f.samples.begin(), f.samples.end()); });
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

} // namespace
