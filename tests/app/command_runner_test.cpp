// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A command run on a failing frame: a group of its own, ended whole at its
// time limit and with its program, and how it ended said.

#include "app/command_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

using namespace std::chrono_literals;

// A script of the test's own, run as the command.
std::string Script(const QTemporaryDir& dir, const char* name, const std::string& body)
{
    const std::string path = dir.filePath(QLatin1String(name)).toStdString();
    std::ofstream(path) << "#!/bin/sh\n" << body;
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

std::string TextOf(const QTemporaryDir& dir, const char* name)
{
    std::ifstream in(dir.filePath(QLatin1String(name)).toStdString());
    return {std::istreambuf_iterator<char>(in), {}};
}

pid_t PidIn(const QTemporaryDir& dir, const char* name)
{
    return static_cast<pid_t>(std::stol(TextOf(dir, name)));
}

// Running, not a zombie that its new parent has yet to reap.
bool Alive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

struct Ran {
    std::optional<app::CommandEnd> end;
    std::chrono::steady_clock::duration took{};
};

Ran RunToItsEnd(app::CommandRunner& runner, const std::vector<std::string>& words, std::chrono::milliseconds limit,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    Ran run;
    const auto started = std::chrono::steady_clock::now();
    QObject::connect(&runner, &app::CommandRunner::ended, [&](const app::CommandEnd& end) {
        run.end = end;
        run.took = std::chrono::steady_clock::now() - started;
    });
    EXPECT_TRUE(runner.start(words, environment, limit));
    EXPECT_FALSE(runner.start(words, environment, limit)) << "one at a time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.end.has_value(); }, 30000));
    runner.disconnect();
    return run;
}

// The whole group goes at the limit, never before it: the children that end
// at SIGTERM, and those that ignore it at SIGKILL after the grace.
TEST(CommandRunner, EndsAtItsTimeLimitWithEverythingItStarted)
{
    const struct {
        const char* name;
        const char* mode;
        std::chrono::milliseconds earliest;
    } cases[] = {{"a child that ends at SIGTERM", "", 300ms},
                 {"a program and child that ignore SIGTERM", "stubborn", 300ms + 200ms}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string script = Script(dir, "sleeper.sh",
                                          "[ \"$1\" = stubborn ] && trap '' TERM\n"
                                          "sleep 60 &\necho $! > \"$(dirname \"$0\")/child\"\n"
                                          "echo $$ > \"$(dirname \"$0\")/leader\"\necho waiting\nsleep 60\n");
        app::CommandRunner runner(nullptr, 200ms);
        const Ran run = RunToItsEnd(runner, {script, c.mode}, 300ms);
        ASSERT_TRUE(run.end.has_value());
        EXPECT_TRUE(run.end->timedOut);
        EXPECT_GE(run.took, c.earliest);
        EXPECT_LT(run.took, 20s) << "the goal is the limit and the grace";
        EXPECT_EQ(run.end->lines, QStringList{QStringLiteral("waiting")});
        EXPECT_EQ(app::CommandEndText(*run.end, 300ms),
                  QStringLiteral("stopped at its time limit of 0.3 s; it wrote: waiting"));
        const pid_t child = PidIn(dir, "child"), leader = PidIn(dir, "leader");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(child) && !Alive(leader); }, 10000))
            << "the child " << child << " or the program " << leader << " still runs";
    }
}

TEST(CommandRunner, WhatItsProgramLeavesRunningEndsWithIt)
{
    QTemporaryDir dir;
    const std::string script = Script(dir, "leaver.sh", "sleep 60 &\necho $! > \"$(dirname \"$0\")/child\"\nexit 3\n");
    app::CommandRunner runner(nullptr, 200ms);
    const Ran run = RunToItsEnd(runner, {script}, 30s);
    ASSERT_TRUE(run.end.has_value());
    EXPECT_FALSE(run.end->timedOut);
    EXPECT_EQ(run.end->exitCode, 3);
    const pid_t child = PidIn(dir, "child");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(child); }, 10000)) << "the child " << child << " still runs";
}

// A session and group of its own, its words as given, none of the
// program's descriptors, nothing to read.
TEST(CommandRunner, RunsInAGroupOfItsOwnWithItsWordsAndNoneOfTheProgramsDescriptors)
{
    QTemporaryDir dir;
    const std::string script = Script(dir, "where.sh",
                                      "for a in \"$@\"; do echo \"[$a]\"; done > \"$(dirname \"$0\")/args\"\n"
                                      "echo $$ $(cut -d' ' -f5,6 /proc/$$/stat) > \"$(dirname \"$0\")/group\"\n"
                                      "[ -e /proc/$$/fd/200 ] && echo leaked || echo closed\n"
                                      "read line && echo \"read $line\" || echo nothing to read\n");
    const int held = open("/dev/null", O_RDONLY); // without O_CLOEXEC, as a careless library leaves one
    ASSERT_EQ(dup2(held, 200), 200);
    app::CommandRunner runner;
    const Ran run = RunToItsEnd(runner, {script, "two words", "", "$HOME", "'quoted'"}, 30s);
    close(200);
    close(held);
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->exitCode, 0);
    EXPECT_EQ(TextOf(dir, "args"), "[two words]\n[]\n[$HOME]\n['quoted']\n");
    std::istringstream group(TextOf(dir, "group"));
    long pid = 0, pgrp = 0, session = 0;
    group >> pid >> pgrp >> session;
    EXPECT_EQ(pgrp, pid) << "the leader of its own group";
    EXPECT_NE(pgrp, getpgrp());
    EXPECT_EQ(session, pid) << "the leader of its own session: no terminal";
    EXPECT_EQ(run.end->lines, (QStringList{QStringLiteral("closed"), QStringLiteral("nothing to read")}));
}

// What the program ignores or blocks (SIGXFSZ, which main() ignores; a
// SIGTERM that the shell starting it for the night ignored) is not the
// command's: its time limit's SIGTERM reaches it, a write past the size
// limit ends it as it would anywhere.
TEST(CommandRunner, StartsWithNoSignalIgnoredOrBlocked)
{
    QTemporaryDir dir;
    // Read by the program the shell becomes, not by a child of it: while the
    // shell forks one it blocks every signal for a moment, and a child that
    // read the shell's status then would see that.
    const std::string script = Script(dir, "signals.sh", "exec grep -E '^Sig(Blk|Ign):' /proc/self/status\n");
    struct sigaction ignore {
    }, xfsz{}, term{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &xfsz), 0);
    ASSERT_EQ(sigaction(SIGTERM, &ignore, &term), 0);
    sigset_t usr1, before;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &before), 0);
    app::CommandRunner runner;
    const Ran run = RunToItsEnd(runner, {script}, 30s);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTERM, &term, nullptr);
    sigaction(SIGXFSZ, &xfsz, nullptr);
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->exitCode, 0);
    EXPECT_EQ(run.end->lines,
              (QStringList{QStringLiteral("SigBlk:\t0000000000000000"), QStringLiteral("SigIgn:\t0000000000000000")}));
}

TEST(CommandRunner, SaysHowItEndedAndTheFirstLinesItWrote)
{
    QTemporaryDir dir;
    const std::string longLine(300, 'x');
    const struct {
        const char* name;
        std::vector<std::string> words;
        const char* said;
    } cases[] = {
        {"an exit status, output and errors together, the first lines only",
         {Script(dir, "talker.sh", "echo one\necho two >&2\necho " + longLine + "\necho four\nexit 4\n")},
         "exited with status 4; it wrote: one / two / "},
        {"a signal",
         {Script(dir, "killed.sh", "printf 'no line end'\nkill -9 $$\n")},
         "ended by signal 9; it wrote: no line end"},
        {"a program that is not there", {dir.filePath("missing").toStdString()}, "could not start: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::CommandRunner runner;
        const Ran run = RunToItsEnd(runner, c.words, 30s);
        ASSERT_TRUE(run.end.has_value());
        const QString said = app::CommandEndText(*run.end, 30s);
        EXPECT_TRUE(said.startsWith(QLatin1String(c.said))) << qPrintable(said);
        EXPECT_LE(run.end->lines.size(), app::CommandRunner::kShownLines);
    }
    app::CommandRunner runner;
    const Ran talk = RunToItsEnd(runner, cases[0].words, 30s);
    ASSERT_TRUE(talk.end.has_value());
    ASSERT_EQ(talk.end->lines.size(), 3);
    EXPECT_EQ(talk.end->lines[2],
              QString::fromStdString(longLine.substr(0, app::CommandRunner::kLongestLine)) + QStringLiteral("\u2026"));
}

} // namespace
