// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A broker of the test's own (Debian's mosquitto, on a free port, with its
// config, password file and persistence in a temporary directory), and its
// command-line clients as an independent reader and writer.

#include "tests/support/loopback.h"
#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A child process, its output to files; ended with SIGTERM unless waited for.
class Child {
public:
    Child(std::vector<std::string> args, const std::string& out, const std::string& err = "/dev/null")
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0) << args[0];
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    int exitCode()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
};

// Waits for `done` in small steps until `limit`: an upper bound only.
template <typename Done> bool WaitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct BrokerOptions {
    bool persistence = true;
    std::string user; // with a password: no anonymous clients
    std::string password;
    bool tls = false; // with a certificate of its own, signed by no authority the system trusts
};

class Broker {
public:
    using Options = BrokerOptions;

    explicit Broker(Options options = {}, int port = 0)
        : port_(port != 0 ? port : FreePort()),
          dir_(tempPath("broker-" + std::to_string(port_)))
    {
        mkdir(dir_.c_str(), 0700);
        std::ofstream conf(dir_ + "/mosquitto.conf");
        conf << "listener " << port_ << " 127.0.0.1\n";
        // Started by root it would become the mosquitto account, which cannot read this directory.
        if (const passwd* me = getpwuid(getuid()))
            conf << "user " << me->pw_name << "\n";
        conf << "persistence " << (options.persistence ? "true" : "false") << "\n";
        conf << "persistence_location " << dir_ << "/\n";
        conf << "max_queued_messages 100000\nlog_dest stderr\nlog_type all\n";
        if (options.tls) {
            Child openssl({OPENSSL, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir_ + "/key.pem",
                           "-out", dir_ + "/cert.pem"},
                          "/dev/null");
            EXPECT_EQ(openssl.exitCode(), 0);
            conf << "certfile " << dir_ << "/cert.pem\nkeyfile " << dir_ << "/key.pem\n";
        }
        if (options.user.empty()) {
            conf << "allow_anonymous true\n";
        } else {
            conf << "allow_anonymous false\npassword_file " << dir_ << "/passwords\n";
            Child passwd({MOSQUITTO_PASSWD, "-c", "-b", dir_ + "/passwords", options.user, options.password},
                         "/dev/null");
            EXPECT_EQ(passwd.exitCode(), 0);
            chmod((dir_ + "/passwords").c_str(), 0600);
        }
        conf.close();
        start();
    }
    ~Broker()
    {
        stop();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    int port() const { return port_; }
    std::string url(const std::string& base) const { return "mqtt://127.0.0.1:" + std::to_string(port_) + "/" + base; }
    const std::string& dir() const { return dir_; }

    // Started, and listening (or the test fails).
    void start()
    {
        child_ = std::make_unique<Child>(std::vector<std::string>{MOSQUITTO, "-c", dir_ + "/mosquitto.conf"},
                                         dir_ + "/out.log", dir_ + "/err.log");
        ASSERT_TRUE(WaitFor([this] { return Listening(port_); })) << "mosquitto did not start: " << log();
    }
    // Stopped as a service is (SIGTERM: it writes its persistence file first).
    void stop() { child_.reset(); }
    std::string log() const
    {
        std::ifstream in(dir_ + "/err.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    int port_;
    std::string dir_;
    std::unique_ptr<Child> child_;
};

// Lines a client wrote to a file (mosquitto_sub: a message a line).
inline std::vector<std::string> LinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
