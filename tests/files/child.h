// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// recording-child, its standard input and output on pipes.
class Child {
public:
    explicit Child(std::vector<std::string> args)
    {
        args.insert(args.begin(), RECORDING_CHILD);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int in[2], out[2];
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        EXPECT_EQ(posix_spawn(&pid_, RECORDING_CHILD, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = fdopen(out[0], "r");
    }
    ~Child() { finish(); }
    pid_t pid() const { return pid_; }
    QString line()
    {
        char buffer[4096];
        if (!fromChild_ || !std::fgets(buffer, sizeof buffer, fromChild_))
            return QStringLiteral("<no line>");
        return QString::fromLocal8Bit(buffer).chopped(1);
    }
    // Ends its standard input and waits for it: whatever it held is let go.
    int finish()
    {
        if (toChild_ >= 0)
            ::close(toChild_);
        toChild_ = -1;
        if (fromChild_)
            std::fclose(fromChild_);
        fromChild_ = nullptr;
        int status = 0;
        if (pid_ > 0)
            waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    FILE* fromChild_ = nullptr;
};
