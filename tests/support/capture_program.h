// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// korvane-scope run as a script runs it (no display, a home of its own), and
// the recordings it writes, read back.

#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

struct Row {
    long number = 0;
    int missing = 0;
    long long atMs = 0; // the row's time of day, in milliseconds
    std::vector<int> values;
    int suspect = 0;
};

// A recording's rows; fails the test on a row that is not whole.
inline std::vector<Row> rowsOf(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("time,frame,missing,s0,s1,", 0), 0u) << "the header: " << line.substr(0, 40);
    EXPECT_TRUE(line.ends_with(",s511,s512,suspect")) << "the header: ..." << line.substr(line.size() - 30);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, ',');)
            fields.push_back(f);
        EXPECT_EQ(fields.size(), 3u + 513u + 1u) << "row " << rows.size() + 1 << " is not whole";
        if (fields.size() != 517)
            break;
        EXPECT_EQ(fields[0].size(), std::string("2026-12-13T15:55:10.123").size()) << fields[0];
        const std::string& t = fields[0];
        const long long atMs =
            ((std::stoll(t.substr(11, 2)) * 60 + std::stoll(t.substr(14, 2))) * 60 + std::stoll(t.substr(17, 2))) *
                1000 +
            std::stoll(t.substr(20, 3));
        Row r{std::stol(fields[1]), std::stoi(fields[2]), atMs, {}, std::stoi(fields[516])};
        for (std::size_t i = 3; i < 516; ++i)
            r.values.push_back(std::stoi(fields[i]));
        rows.push_back(std::move(r));
    }
    return rows;
}

inline std::string textOf(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whole lines in a file being written (the header, then a row each).
inline std::size_t linesIn(const std::string& path)
{
    const std::string text = textOf(path);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// korvane-scope with these arguments, without any display in its environment,
// with a home of its own (the user's settings are never read), SIGINT and
// SIGTERM at their defaults whatever the test runner left them at.
class Program {
public:
    // In a process group of its own, as a shell runs a job: a signal to the
    // group (groupSignal) is what Ctrl+C in a terminal sends.
    Program(std::vector<std::string> args, const std::string& errors, const std::string& out = "/dev/null")
    {
        args.insert(args.begin(), KORVANE_SCOPE);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string home = tempPath("capture-home");
        mkdir(home.c_str(), 0700);
        std::vector<std::string> env{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"};
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0)
                env.push_back(v);
        }
        std::vector<char*> envp;
        for (auto& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t mask;
        sigemptyset(&mask);
        posix_spawnattr_setsigmask(&attributes, &mask);
        sigaddset(&mask, SIGINT);
        sigaddset(&mask, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &mask);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        EXPECT_EQ(posix_spawn(&pid_, KORVANE_SCOPE, &actions, &attributes, argv.data(), envp.data()), 0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    void signal(int s) { kill(pid_, s); }
    pid_t pid() const { return pid_; }
    void groupSignal(int s) { kill(-pid_, s); }
    // The exit status, or 128 + the signal that ended it (as a shell shows it).
    int exitCode()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
};

// The monotonic clock the simulator's logs are in, in nanoseconds.
inline long long MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
