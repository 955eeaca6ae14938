// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lab on one broker: 100 boards publishing a frame each 347 ms (the cycle's
// rate) through one local mosquitto, one watcher (a process of its own)
// counting. Frames lost, the broker's and the watcher's CPU, the latency from
// publish() to the watcher's callback, a frame's publish cost and its bytes.
//   bench_mqtt [SECONDS]   (default 300)

#include "mqtt/frame_json.h"
#include "mqtt/publisher.h"
#include "mqtt/subscriber.h"
#include "tests/support/loopback.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kBoards = 100;
constexpr int kMaxFrames = 4000; // a board's frames in the longest run
constexpr std::chrono::milliseconds kCycle{347};

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t); // the same clock in both processes
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 1; i <= 13 && in >> field; ++i) { }
    long utime = 0, stime = 0;
    in >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

mqtt::BrokerUrl urlOf(int port, const std::string& base, mqtt::Use use)
{
    return std::get<mqtt::BrokerUrl>(
        mqtt::ParseBrokerUrl(QString::fromStdString("mqtt://127.0.0.1:" + std::to_string(port) + "/" + base), use));
}

// What both processes see: when each frame was published, when it arrived.
struct Shared {
    long long published[kBoards][kMaxFrames];
    long long arrived[kBoards][kMaxFrames];
    std::atomic<long> received;
    std::atomic<bool> ready, stop;
};

void watch(Shared* shared, int port, int seconds)
{
    int argc = 1;
    char name[] = "watcher";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    mqtt::Subscriber::Events events;
    events.frame = [shared](const std::string& board, const boardlink::Frame& f) {
        const long long at = nowNs();
        const int b = std::atoi(board.c_str() + board.rfind('b') + 1);
        if (b >= 0 && b < kBoards && f.number > 0 && f.number < kMaxFrames)
            shared->arrived[b][f.number] = at;
        ++shared->received;
    };
    mqtt::Subscriber subscriber(urlOf(port, "bench/+", mqtt::Use::Subscribe), events);
    subscriber.waitForBroker(std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // its SUBSCRIBE answered
    shared->ready = true;
    while (!shared->stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    (void)seconds;
}

boardlink::Frame frameOf(std::mt19937& random, long number)
{
    boardlink::Frame f;
    for (auto& s : f.samples)
        s = static_cast<std::int16_t>(random() % 256);
    f.number = number;
    f.at = std::chrono::system_clock::now();
    return f;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Starts a mosquitto of its own on the port, configured in dir; returns its pid.
pid_t StartBroker(const std::string& dir, int port)
{
    const std::string conf = dir + "/mosquitto.conf";
    std::ofstream(conf) << "listener " << port << " 127.0.0.1\nallow_anonymous true\nuser "
                        << getpwuid(getuid())->pw_name << "\nmax_queued_messages 100000\n";
    std::string broker = "/usr/sbin/mosquitto", c = "-c";
    std::string confCopy = conf;
    char* brokerArgs[] = {broker.data(), c.data(), confCopy.data(), nullptr};
    pid_t brokerPid = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn(&brokerPid, broker.c_str(), &quiet, nullptr, brokerArgs, environ);
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; i < 500 && !Listening(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return brokerPid;
}

// The watcher in a process of its own, subscribed once this returns.
pid_t StartWatcher(Shared* shared, int port, int seconds)
{
    const pid_t watcher = fork();
    if (watcher == 0) {
        watch(shared, port, seconds);
        _exit(0);
    }
    while (!shared->ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return watcher;
}

std::vector<std::unique_ptr<mqtt::Publisher>> ConnectBoards(int port)
{
    std::vector<std::unique_ptr<mqtt::Publisher>> boards;
    for (int b = 0; b < kBoards; ++b) {
        char base[32];
        std::snprintf(base, sizeof base, "bench/b%03d", b);
        boards.push_back(
            std::make_unique<mqtt::Publisher>(urlOf(port, base, mqtt::Use::Publish), mqtt::Publisher::Events{}));
    }
    for (auto& b : boards)
        b->waitForBroker(std::chrono::seconds(10));
    return boards;
}

// What publishing cost on the caller's thread.
struct Publishing {
    long long cpuNs = 0;
    long long payloadBytes = 0;
};

Publishing PublishFrames(std::vector<std::unique_ptr<mqtt::Publisher>>& boards, Shared* shared, long frames,
                         std::chrono::steady_clock::time_point start)
{
    std::mt19937 random(1);
    Publishing cost;
    for (long n = 1; n <= frames; ++n) {
        const auto cycleStart = start + kCycle * (n - 1);
        for (int b = 0; b < kBoards; ++b) {
            // The boards spread over the cycle, as boards started at different times are.
            std::this_thread::sleep_until(cycleStart + kCycle * b / kBoards);
            const boardlink::Frame f = frameOf(random, n);
            timespec t0{}, t1{};
            shared->published[b][n] = nowNs();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
            boards[static_cast<std::size_t>(b)]->publish(f);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
            cost.cpuNs += (t1.tv_sec - t0.tv_sec) * 1000000000LL + (t1.tv_nsec - t0.tv_nsec);
            cost.payloadBytes += mqtt::FrameJson(f).size();
        }
    }
    return cost;
}

// The run's figures, as the report prints them.
struct Run {
    long frames = 0;
    double elapsed = 0, brokerCpu = 0, watcherCpu = 0;
    Publishing publishing;
};

void Report(const Run& run, const Shared& shared)
{
    const long sent = run.frames * kBoards;
    std::vector<double> latencyMs;
    for (int b = 0; b < kBoards; ++b)
        for (long n = 1; n <= run.frames; ++n)
            if (shared.arrived[b][n] > 0)
                latencyMs.push_back(static_cast<double>(shared.arrived[b][n] - shared.published[b][n]) / 1e6);
    const double payload = static_cast<double>(run.publishing.payloadBytes) / static_cast<double>(sent);
    // PUBLISH QoS 1: fixed header 1 + remaining length 2 + topic length 2 + topic + packet id 2; PUBACK 4.
    const double packet = payload + 1 + 2 + 2 + std::string("bench/b000/frame").size() + 2;
    std::printf("%d boards x %ld frames (one each %lld ms) in %.1f s through one mosquitto\n", kBoards, run.frames,
                static_cast<long long>(kCycle.count()), run.elapsed);
    std::printf("frames: %ld published, %ld received, %ld lost\n", sent, shared.received.load(),
                sent - static_cast<long>(latencyMs.size()));
    std::printf("latency publish() to the watcher: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                percentile(latencyMs, 0.5), percentile(latencyMs, 0.99), percentile(latencyMs, 1.0));
    std::printf("CPU: broker %.2f s (%.1f %% of a core), watcher %.2f s (%.1f %% of a core, %.1f us a frame)\n",
                run.brokerCpu, 100 * run.brokerCpu / run.elapsed, run.watcherCpu, 100 * run.watcherCpu / run.elapsed,
                1e6 * run.watcherCpu / static_cast<double>(sent));
    std::printf("publish() on the caller's thread: %.1f us CPU a frame (JSON and queueing)\n",
                static_cast<double>(run.publishing.cpuNs) / 1e3 / static_cast<double>(sent));
    std::printf("a frame: %.0f bytes of JSON, %.0f bytes as an MQTT PUBLISH (+4 PUBACK), %.1f kB/s a board\n", payload,
                packet, (packet + 4) * 1000.0 / static_cast<double>(kCycle.count()) / 1000.0);
}

} // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 300;
    const int port = FreePort();
    char dir[] = "/tmp/bench-mqtt-XXXXXX";
    mkdtemp(dir);
    const pid_t brokerPid = StartBroker(dir, port);
    auto* shared =
        static_cast<Shared*>(mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    new (shared) Shared{};
    const pid_t watcher = StartWatcher(shared, port, seconds);

    QCoreApplication application(argc, argv);
    std::vector<std::unique_ptr<mqtt::Publisher>> boards = ConnectBoards(port);
    Run run;
    const double brokerCpu0 = cpuSeconds(brokerPid), watcherCpu0 = cpuSeconds(watcher);
    const auto start = std::chrono::steady_clock::now();
    run.frames = std::min<long>(seconds * 1000L / kCycle.count(), kMaxFrames - 1);
    run.publishing = PublishFrames(boards, shared, run.frames, start);
    for (auto& b : boards)
        b->drain(std::chrono::seconds(30));
    const long sent = run.frames * kBoards;
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shared->received < sent && std::chrono::steady_clock::now() < settle)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.brokerCpu = cpuSeconds(brokerPid) - brokerCpu0;
    run.watcherCpu = cpuSeconds(watcher) - watcherCpu0;
    Report(run, *shared);

    shared->stop = true;
    waitpid(watcher, nullptr, 0);
    boards.clear();
    kill(brokerPid, SIGTERM);
    waitpid(brokerPid, nullptr, 0);
    std::system(("rm -rf " + std::string(dir)).c_str());
    return 0;
}
