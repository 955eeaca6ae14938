// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// korvane-scope publishing to and watching a real broker of the test's own,
// read and written by the broker's own command-line clients.

#include "mqtt/frame_json.h"
#include "tests/support/broker.h"
#include "tests/support/capture_program.h"

#include <gtest/gtest.h>

#include <set>

#include <dirent.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kHost = "127.0.0.1";

// A reader of BASE/frame that keeps a session on the broker: made before the
// frames are published, it is given every one of them when it reads.
class Reader {
public:
    Reader(const Broker& broker, std::string topic, std::string id, std::vector<std::string> login = {})
        : broker_(broker),
          topic_(std::move(topic)),
          id_(std::move(id)),
          login_(std::move(login))
    {
        Child made(args({"-E"}), "/dev/null");
        EXPECT_EQ(made.exitCode(), 0) << "the reader's session: " << broker.log();
    }
    // The next `count` messages (waiting at most a minute for them).
    std::vector<std::string> read(int count)
    {
        const std::string out = tempPath("reader-" + id_);
        Child reader(args({"-C", std::to_string(count), "-W", "60"}), out);
        EXPECT_EQ(reader.exitCode(), 0) << "the reader ended without " << count << " messages";
        auto lines = LinesOf(out);
        std::remove(out.c_str());
        return lines;
    }

private:
    std::vector<std::string> args(const std::vector<std::string>& more) const
    {
        std::vector<std::string> a{MOSQUITTO_SUB, "-h", kHost, "-p",  std::to_string(broker_.port()), "-q", "1", "-c",
                                   "-i",          id_,  "-t",  topic_};
        a.insert(a.end(), login_.begin(), login_.end());
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }

    const Broker& broker_;
    std::string topic_, id_;
    std::vector<std::string> login_;
};

std::vector<values::Frame> framesOf(const std::vector<std::string>& lines)
{
    std::vector<values::Frame> frames;
    for (const std::string& line : lines) {
        const auto f = mqtt::ReadFrameJson(QByteArray::fromStdString(line));
        EXPECT_TRUE(f.has_value()) << "not a frame: " << line.substr(0, 80);
        if (f)
            frames.push_back(*f);
    }
    return frames;
}

std::vector<int> valuesOf(const values::Frame& f)
{
    return {f.samples.begin(), f.samples.end()};
}

// What a retained topic holds now.
std::string retained(const Broker& broker, const std::string& topic, std::vector<std::string> login = {})
{
    const std::string out = tempPath("retained");
    std::vector<std::string> args{MOSQUITTO_SUB, "-h", kHost, "-p", std::to_string(broker.port()), "-t", topic,
                                  "-C",          "1",  "-W",  "10"};
    args.insert(args.end(), login.begin(), login.end());
    Child sub(args, out);
    sub.exitCode();
    const auto lines = LinesOf(out);
    return lines.empty() ? std::string() : lines.front();
}

TEST(Publishing, ACapturesFramesReachTheBrokerAsTheBoardSentThem)
{
    Broker broker({true, "rig", "pa:ss w@rd"});
    Reader reader(broker, "lab/rig1/frame", "reader-capture", {"-u", "rig", "-P", "pa:ss w@rd"});
    const std::string answers = tempPath("answers"), csv = tempPath("published.csv"), errors = tempPath("errors");
    std::remove(answers.c_str());
    std::remove(csv.c_str());
    {
        Simulator sim({"--pace", "--wave", "sine", "--noise", "9", "--answers", answers});
        Program capture({"--port", "COM4=" + sim.path(), "--capture", "5", "--output", csv, "--publish",
                         "mqtt://rig:pa%3Ass%20w%40rd@127.0.0.1:" + std::to_string(broker.port()) + "/lab/rig1"},
                        errors);
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
    }
    const auto sent = AnswersLogged(answers);
    const auto rows = rowsOf(csv);
    const auto frames = framesOf(reader.read(5));
    ASSERT_EQ(sent.size(), 5u);
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(frames.size(), 5u);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(frames[f].number, static_cast<long>(f + 1));
        EXPECT_EQ(valuesOf(frames[f]), sent[f]) << "the board's answer to that cycle";
        EXPECT_EQ(frames[f].missing, 0);
        EXPECT_EQ(rows[f].values, sent[f]);
    }
    EXPECT_EQ(retained(broker, "lab/rig1/status", {"-u", "rig", "-P", "pa:ss w@rd"}), "offline")
        << "said at a clean exit";
    for (const auto& p : {answers, csv, errors})
        std::remove(p.c_str());
}

TEST(Publishing, AWatchersCaptureIsThePublishedCapture)
{
    Broker broker;
    const std::string published = tempPath("pub.csv"), watched = tempPath("watched.csv"),
                      errors = tempPath("pub-errors"), watchErrors = tempPath("watch-errors");
    for (const auto& p : {published, watched})
        std::remove(p.c_str());
    Program watcher({"--capture", "4", "--subscribe", broker.url("lab/+"), "--output", watched}, watchErrors);
    ASSERT_TRUE(WaitFor([&] { return broker.log().find("lab/+/frame") != std::string::npos; }))
        << "the watcher never subscribed: " << textOf(watchErrors);
    {
        Simulator sim({"--pace", "--wave", "ramp", "--noise", "20"});
        Program capture({"--port", "COM4=" + sim.path(), "--capture", "4", "--output", published, "--publish",
                         broker.url("lab/rig2")},
                        errors);
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
    }
    if (!WaitFor([&] { return linesIn(watched) >= 5; }))
        watcher.signal(SIGTERM); // a test that failed above ends here, not in a wait forever
    EXPECT_EQ(watcher.exitCode(), 0) << textOf(watchErrors);
    EXPECT_EQ(rowsOf(watched).size(), 4u);
    EXPECT_EQ(textOf(watched), textOf(published)) << "the same rows, byte for byte";
    for (const auto& p : {published, watched, errors, watchErrors})
        std::remove(p.c_str());
}

TEST(Publishing, ABrokerRestartedDuringACaptureLosesNoFrame)
{
    Broker broker;
    Reader reader(broker, "lab/rig3/frame", "reader-restart");
    const std::string csv = tempPath("restart.csv"), errors = tempPath("restart-errors");
    std::remove(csv.c_str());
    constexpr int kFrames = 14;
    {
        Simulator sim({"--pace", "--wave", "sine"});
        Program capture({"--port", "COM4=" + sim.path(), "--capture", std::to_string(kFrames), "--output", csv,
                         "--publish", broker.url("lab/rig3")},
                        errors);
        ASSERT_TRUE(WaitFor([&] { return linesIn(csv) >= 4; })) << textOf(errors);
        broker.stop();
        // The outage itself, not a check: the capture goes on meanwhile.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        broker.start();
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
    }
    const auto rows = rowsOf(csv);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kFrames));
    std::vector<std::string> lines = reader.read(kFrames);
    // QoS 1 may deliver a frame twice across the restart, never lose one.
    std::set<long> numbers;
    for (const values::Frame& f : framesOf(lines)) {
        ASSERT_GE(f.number, 1);
        ASSERT_LE(f.number, kFrames);
        EXPECT_EQ(valuesOf(f), rows[static_cast<std::size_t>(f.number - 1)].values) << "frame " << f.number;
        numbers.insert(f.number);
    }
    while (numbers.size() < static_cast<std::size_t>(kFrames) && lines.size() < 3 * static_cast<std::size_t>(kFrames)) {
        const auto more = reader.read(1);
        for (const values::Frame& f : framesOf(more))
            numbers.insert(f.number);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kFrames)) << "frames lost";
    std::remove(csv.c_str());
    std::remove(errors.c_str());
}

TEST(Publishing, AKilledProgramIsOfflineByItsWill)
{
    Broker broker;
    const std::string status = tempPath("status"), errors = tempPath("kill-errors");
    // Retained "online" first, then "offline" when the broker sees the program gone.
    Child watch({MOSQUITTO_SUB, "-h", kHost, "-p", std::to_string(broker.port()), "-t", "lab/rig4/status", "-C", "2",
                 "-W", "60"},
                status);
    Simulator sim({"--pace"});
    Program capture({"--port", "COM4=" + sim.path(), "--capture", "100000", "--publish", broker.url("lab/rig4")},
                    errors);
    ASSERT_TRUE(WaitFor([&] { return retained(broker, "lab/rig4/status") == "online"; })) << textOf(errors);
    capture.signal(SIGKILL);
    EXPECT_EQ(capture.exitCode(), 128 + SIGKILL);
    EXPECT_EQ(watch.exitCode(), 0) << "no offline came";
    EXPECT_EQ(LinesOf(status), (std::vector<std::string>{"online", "offline"}));
    EXPECT_EQ(retained(broker, "lab/rig4/status"), "offline");
    std::remove(status.c_str());
    std::remove(errors.c_str());
}

// Whether the program holds a network socket at some moment before it ends.
bool heldASocket(Program& program, const std::string& csv, int rows)
{
    bool socket = false;
    const std::string fds = "/proc/" + std::to_string(program.pid()) + "/fd";
    WaitFor([&] {
        if (DIR* dir = opendir(fds.c_str())) {
            while (const dirent* e = readdir(dir)) {
                char target[256] = {};
                if (readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1) > 0 &&
                    std::string(target).rfind("socket:", 0) == 0)
                    socket = true;
            }
            closedir(dir);
        }
        return static_cast<int>(linesIn(csv)) > rows;
    });
    return socket;
}

TEST(Publishing, WithoutPublishOrSubscribeNoConnectionIsOpened)
{
    Broker broker;
    for (const bool publish : {false, true}) {
        SCOPED_TRACE(publish ? "with --publish" : "without");
        const std::string csv = tempPath("quiet.csv"), errors = tempPath("quiet-errors");
        std::remove(csv.c_str());
        Simulator sim({"--pace"});
        std::vector<std::string> args{"--port", "COM4=" + sim.path(), "--capture", "4", "--output", csv};
        if (publish)
            args.insert(args.end(), {"--publish", broker.url("lab/quiet")});
        Program capture(args, errors);
        // The check itself is shown to see a connection when there is one.
        EXPECT_EQ(heldASocket(capture, csv, 4), publish);
        EXPECT_EQ(capture.exitCode(), 0) << textOf(errors);
        std::remove(csv.c_str());
        std::remove(errors.c_str());
    }
}

// Command lines that cannot work: the reason, and the exit status.
struct Refused {
    const char* name;
    std::vector<std::string> args; // "URL/..." is the test's broker
    int status;
    const char* says;
};

TEST(Publishing, WhatCannotWorkSaysWhyAndExits)
{
    Broker broker({true, "rig", "right"});
    Broker tls({true, "", "", true});
    const std::string url = "mqtt://127.0.0.1:" + std::to_string(broker.port());
    const std::string nobody = "mqtt://127.0.0.1:" + std::to_string(FreePort());
    const Refused cases[] = {
        {"a wrong password", {"--demo", "--publish", "mqtt://rig:wrong@" + url.substr(7) + "/lab/x"}, 3, "refused"},
        {"no credentials", {"--demo", "--publish", url + "/lab/x"}, 3, "refused"},
        {"a watcher without credentials", {"--subscribe", url + "/lab/+"}, 3, "refused"},
        {"nobody listening", {"--demo", "--publish", nobody + "/lab/x"}, 3, "cannot reach the broker"},
        {"a watcher with nobody listening", {"--subscribe", nobody + "/lab/+"}, 3, "cannot reach the broker"},
        {"TLS to a certificate no authority here signed",
         {"--demo", "--publish", "mqtts://127.0.0.1:" + std::to_string(tls.port()) + "/lab/x"},
         3,
         "the TLS handshake failed"},
        {"TLS to a broker that does not speak it",
         {"--demo", "--publish", "mqtts://" + url.substr(7) + "/lab/x"},
         3,
         "the TLS handshake failed"},
        {"a wildcard to publish to", {"--demo", "--publish", url + "/lab/+"}, 2, "without + or #"},
        {"not an address", {"--demo", "--publish", "tcp://h/x"}, 2, "is not an address of an MQTT broker"},
        {"a port with a watcher",
         {"--port", "COM4=/dev/null", "--subscribe", url + "/lab/x"},
         2,
         "--port does nothing with --subscribe"},
        {"publishing what is watched",
         {"--publish", url + "/a", "--subscribe", url + "/b"},
         2,
         "--publish does nothing with --subscribe"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errors = tempPath("refused-errors");
        std::vector<std::string> args{"--capture", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Program program(args, errors);
        EXPECT_EQ(program.exitCode(), c.status);
        const std::string said = textOf(errors);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find("right"), std::string::npos) << "no password shown";
        std::remove(errors.c_str());
    }
}

} // namespace
