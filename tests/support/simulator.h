// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// board-sim in a child process, for tests that need the board on a
// pseudo-terminal. Its first line of output is the device path.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

inline std::string tempPath(const std::string& name)
{
    return ::testing::TempDir() + "/korvane-test-" + std::to_string(getpid()) + "-" + name;
}

// The answers a simulator logged with --answers, one line each: 513 samples.
inline std::vector<std::vector<int>> AnswersLogged(const std::string& path)
{
    std::vector<std::vector<int>> answers;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream values(line);
        std::vector<int> a;
        for (int v; values >> v;)
            a.push_back(v);
        if (a.size() == 513) // a line being written is not an answer yet
            answers.push_back(a);
    }
    return answers;
}

// A paced simulator's byte time on the wire, in its log's nanoseconds:
// 38400 baud, 11 bits a byte (8N2), rounded down as it rounds.
inline constexpr long long kPacedByteNs = 1000000000LL * 11 / 38400;

struct WireByte {
    long long arrivedOrWritten, due;
    int byte;
};

// The simulator's own log of each byte each way (--wire-log): when it was due
// on the wire, and when it came in or was handed over.
inline void ReadWireLog(const std::string& path, std::vector<WireByte>& rx, std::vector<WireByte>& tx)
{
    std::ifstream in(path);
    std::string way;
    WireByte b{};
    while (in >> way >> b.arrivedOrWritten >> b.due >> b.byte) {
        if (way == "tx")
            std::swap(b.arrivedOrWritten, b.due); // "tx due written"
        (way == "rx" ? rx : tx).push_back(b);
    }
}

class Simulator {
public:
    explicit Simulator(std::vector<std::string> args)
    {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), BOARD_SIM);
        args.push_back("--die-with-parent"); // a test that dies takes it along
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, BOARD_SIM, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            path_ += c;
        close(out[0]);
    }
    ~Simulator() { stop(); }

    const std::string& path() const { return path_; }
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // A paused one must wake to end. Only then: a SIGCONT that lands
            // while LeakSanitizer's exit check holds the simulator stopped can
            // leave that check spinning, and the simulator never ends.
            if (paused_)
                kill(pid_, SIGCONT);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // Only while it runs: a pid of -1 would signal every process the
    // test may signal (as root, all of them).
    void pause()
    {
        if (pid_ <= 0)
            return;
        paused_ = true;
        kill(pid_, SIGSTOP);
    }
    void resume()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGCONT);
        paused_ = false;
    }
    bool exited()
    {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_)
            pid_ = -1;
        return pid_ < 0;
    }

private:
    pid_t pid_ = -1;
    bool paused_ = false; // stopped by pause() and not resumed
    std::string path_;
};
