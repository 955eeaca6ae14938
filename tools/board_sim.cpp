// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// board-sim: plays the acquisition board on a pseudo-terminal.
//
// It prints the path of the terminal's slave side (the device the scope opens)
// and answers like the board: after the byte 1 twice it sends 513 samples of a
// waveform; the bytes 34 and 27 that follow each trace segment are taken and
// logged. It can pace its output at the wire rate, stay silent, or vanish part
// way through an answer, to try the scope's handling of faults.

#include "values/record.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

using values::kSamples;

struct Options {
    std::string link; // a symlink to the slave side, replaced atomically
    std::string wave = "sine"; // sine, constant, ramp or file
    double value = 133; // constant level, and the midscale of sine
    double amplitude = 60;
    double cycles = 4; // sine periods per 513 samples
    double noise = 2; // +- uniform noise on the sine
    std::string file; // values for --wave file
    bool pace = false;
    int baud = 38400;
    int frameBits = 11; // 8N2: start, 8 data, 2 stop
    bool silent = false;
    int vanishAfter = -1; // exit after sending this many bytes of answers
    std::string log; // every received byte, raw
    std::string stamps; // one line per answer: its start in seconds (monotonic clock)
    std::string answers; // one line per answer: its 513 samples
    std::string wireLog; // one line per byte each way: when it was due and when it was handed over
    std::string replay; // a recording (CSV) whose frames are the answers, in turn
    unsigned seed = 1;
    bool dieWithParent = false;
};

volatile std::sig_atomic_t stop = 0;

void usage(FILE* to)
{
    std::fprintf(to,
                 "usage: board-sim [--link PATH] [--wave sine|constant|ramp|file] [--value N]\n"
                 "                 [--amplitude A] [--cycles C] [--noise N] [--file VALUES]\n"
                 "                 [--replay RECORDING] [--pace] [--baud B] [--frame-bits F] [--silent]\n"
                 "                 [--vanish-after N] [--log FILE] [--stamps FILE]\n"
                 "                 [--answers FILE] [--wire-log FILE] [--seed S] [--die-with-parent]\n"
                 "Plays the acquisition board on a pseudo-terminal and prints its path.\n"
                 "  --replay RECORDING  answer with the frames of a recording (korvane-scope --record or\n"
                 "                      --capture), one a request, from the first again after the last\n"
                 "  --pace              send and take bytes at the wire's rate (38400 baud, 11 bits a byte)\n"
                 "  --link PATH         also make PATH a link to the terminal (korvane-scope --port COM4=PATH)\n"
                 "  --die-with-parent   end when the program that started it ends\n");
}

// A wrong value is an error, never a quiet 0 or a default.
bool number(const char* text, double& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0 && std::isfinite(out);
}

bool whole(const char* text, long min, long max, long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && out >= min && out <= max;
}

// Empty when the command line is right, else what is wrong with it.
std::string parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        double d = 0;
        long n = 0;
        if (a == "--pace")
            o.pace = true;
        else if (a == "--die-with-parent")
            o.dieWithParent = true;
        else if (a == "--silent")
            o.silent = true;
        else if (a == "--help") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("board-sim %s\n", KORVANE_VERSION);
            std::exit(0);
        } else if (a.rfind("--", 0) != 0)
            return "unexpected argument '" + a + "'";
        else if (a != "--link" && a != "--wave" && a != "--value" && a != "--amplitude" && a != "--cycles" &&
                 a != "--noise" && a != "--file" && a != "--replay" && a != "--baud" && a != "--frame-bits" &&
                 a != "--vanish-after" && a != "--seed" && a != "--log" && a != "--stamps" && a != "--answers" &&
                 a != "--wire-log")
            return "unknown option '" + a + "'";
        else if (!(v = next()))
            return a + " needs a value";
        else if (a == "--link")
            o.link = v;
        else if (a == "--wave") {
            o.wave = v;
            if (o.wave != "sine" && o.wave != "constant" && o.wave != "ramp" && o.wave != "file")
                return "--wave takes sine, constant, ramp or file, not '" + o.wave + "'";
        } else if (a == "--value" || a == "--amplitude" || a == "--cycles" || a == "--noise") {
            if (!number(v, d))
                return a + " takes a number, not '" + v + "'";
            (a == "--value" ? o.value : a == "--amplitude" ? o.amplitude : a == "--cycles" ? o.cycles : o.noise) = d;
        } else if (a == "--file")
            o.file = v;
        else if (a == "--replay")
            o.replay = v;
        else if (a == "--baud" || a == "--frame-bits") {
            if (!whole(v, 1, 10000000, n))
                return a + " takes a positive whole number, not '" + v + "'";
            (a == "--baud" ? o.baud : o.frameBits) = static_cast<int>(n);
        } else if (a == "--vanish-after") {
            if (!whole(v, 0, 1L << 40, n))
                return a + " takes a whole number, not '" + v + "'";
            o.vanishAfter = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!whole(v, 0, 4294967295L, n))
                return a + " takes a whole number, not '" + v + "'";
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--log")
            o.log = v;
        else if (a == "--stamps")
            o.stamps = v;
        else if (a == "--answers")
            o.answers = v;
        else if (a == "--wire-log")
            o.wireLog = v;
        else
            return "unknown option '" + a + "'";
    }
    if (o.wave == "file" && o.file.empty())
        return "--wave file needs --file VALUES";
    return {};
}

// The frames of a recording: a header row, then one row a frame: time,
// number, missing samples, the 513 values (-1 where none came), and columns
// after them that a replay does not need.
std::vector<std::vector<int>> recordedFrames(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    std::vector<std::vector<int>> frames;
    std::string line;
    std::getline(in, line); // the header
    for (int row = 2; std::getline(in, line); ++row) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<int> fields;
        std::size_t at = 0;
        for (int column = 0; at <= line.size(); ++column) {
            const std::size_t comma = std::min(line.find(',', at), line.size());
            if (column >= 3 && column < 3 + kSamples) {
                long v = 0;
                if (!whole(line.substr(at, comma - at).c_str(), -1, 255, v)) {
                    error = path + ": row " + std::to_string(row) + " has a value that is not -1..255";
                    return {};
                }
                fields.push_back(static_cast<int>(v));
            }
            at = comma + 1;
        }
        if (fields.size() != static_cast<std::size_t>(kSamples)) {
            error =
                path + ": row " + std::to_string(row) + " has " + std::to_string(fields.size()) + " values, not 513";
            return {};
        }
        frames.push_back(std::move(fields));
    }
    if (frames.empty())
        error = path + " holds no frame";
    return frames;
}

std::vector<int> fileValues(const std::string& path)
{
    std::ifstream in(path);
    std::vector<int> values;
    int v;
    while (in >> v)
        values.push_back(v);
    return values;
}

class Waveform {
public:
    Waveform(const Options& o, std::vector<std::vector<int>> recorded)
        : o_(o),
          random_(o.seed),
          recorded_(std::move(recorded))
    {
        if (o.wave == "file")
            values_ = fileValues(o.file);
    }

    // The next answer; a recorded frame ends where its first missing sample is.
    std::vector<unsigned char> next()
    {
        if (!recorded_.empty()) {
            const std::vector<int>& frame = recorded_[played_++ % recorded_.size()];
            std::vector<unsigned char> out;
            for (int v : frame) {
                if (v < 0)
                    break;
                out.push_back(static_cast<unsigned char>(v));
            }
            return out;
        }
        std::vector<unsigned char> out(kSamples);
        std::uniform_real_distribution<double> noise(-o_.noise, o_.noise);
        for (int k = 0; k < kSamples; ++k) {
            double v = o_.value;
            if (o_.wave == "sine")
                v = o_.value + o_.amplitude * std::sin(2 * M_PI * o_.cycles * k / kSamples) + noise(random_);
            else if (o_.wave == "ramp")
                v = k % 256;
            else if (o_.wave == "file")
                v = values_.empty() ? 0 : values_[k % values_.size()];
            out[k] = static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
        }
        return out;
    }

private:
    const Options& o_;
    std::mt19937 random_;
    std::vector<int> values_;
    std::vector<std::vector<int>> recorded_;
    std::size_t played_ = 0;
};

long long nowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void makeLink(const std::string& target, const std::string& link)
{
    const std::string temp = link + ".new" + std::to_string(getpid());
    unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), link.c_str()) != 0) {
        std::perror("board-sim: link");
        std::exit(1);
    }
}

void removeLink(const std::string& target, const std::string& link)
{
    char buf[4096];
    const ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    if (n > 0 && std::string(buf, static_cast<std::size_t>(n)) == target)
        unlink(link.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (const std::string error = parse(argc, argv, o); !error.empty()) {
        std::fprintf(stderr, "board-sim: %s\nTry 'board-sim --help' for more information.\n", error.c_str());
        return 2;
    }
    std::vector<std::vector<int>> recorded;
    if (!o.replay.empty()) {
        std::string error;
        recorded = recordedFrames(o.replay, error);
        if (!error.empty()) {
            std::fprintf(stderr, "board-sim: %s\n", error.c_str());
            return 2;
        }
    }
    // Asked for by whoever started it to play the board for them alone (a
    // test, a scope run with --demo): it ends when they do, even if they died.
    if (o.dieWithParent)
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGTERM, [](int) { stop = 1; });
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGPIPE, SIG_IGN);

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("board-sim: pseudo-terminal");
        return 1;
    }
    const std::string slave = ptsname(master);
    // Hold the slave side open and raw ourselves: the terminal then outlives the
    // scope closing and reopening it, and never echoes what the scope sends.
    const int slaveFd = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slaveFd < 0 || tcgetattr(slaveFd, &tio) != 0) {
        std::perror("board-sim: slave");
        return 1;
    }
    cfmakeraw(&tio);
    tcsetattr(slaveFd, TCSANOW, &tio);

    if (!o.link.empty())
        makeLink(slave, o.link);
    std::printf("%s\n", slave.c_str());
    std::fflush(stdout);

    FILE* log = o.log.empty() ? nullptr : std::fopen(o.log.c_str(), "wb");
    FILE* stamps = o.stamps.empty() ? nullptr : std::fopen(o.stamps.c_str(), "a");
    FILE* answers = o.answers.empty() ? nullptr : std::fopen(o.answers.c_str(), "a");
    FILE* wireLog = o.wireLog.empty() ? nullptr : std::fopen(o.wireLog.c_str(), "w");
    Waveform wave(o, std::move(recorded));
    const long long frameNs = o.pace ? 1000000000LL * o.frameBits / o.baud : 0;

    // Each direction of the wire runs on its own absolute schedule, as a UART's
    // shift register does: byte k of a burst is due at the burst's start plus
    // k frame times, whenever this process happens to wake up. A late wake-up
    // delivers what fell due meanwhile at once; it never pushes later bytes back.
    struct Timed {
        long long due;
        unsigned char byte;
    };
    std::deque<Timed> incoming; // bytes on their way to the board
    std::deque<Timed> outgoing; // the board's answer on its way to the scope
    long long rxFree = 0; // when the incoming wire has delivered its last byte
    long long txFree = 0;
    int ones = 0;
    int status = 0;
    long long sent = 0; // bytes of answers handed to the wire

    while (!stop) {
        long long now = nowNs();
        long long next = -1;
        if (!incoming.empty())
            next = incoming.front().due;
        if (!outgoing.empty() && (next < 0 || outgoing.front().due < next))
            next = outgoing.front().due;
        // ppoll waits to the nanosecond: until a byte comes in or the next one falls due.
        pollfd p{master, POLLIN, 0};
        const long long wait = next < 0 ? 200000000LL : std::max(0LL, next - now);
        const timespec timeout{static_cast<time_t>(wait / 1000000000LL), static_cast<long>(wait % 1000000000LL)};
        if (ppoll(&p, 1, &timeout, nullptr) < 0)
            p.revents = 0;
        if (p.revents & POLLIN) {
            unsigned char in[4096];
            const ssize_t n = read(master, in, sizeof in);
            const long long arrived = nowNs();
            if (n > 0) {
                if (log) {
                    std::fwrite(in, 1, static_cast<std::size_t>(n), log);
                    std::fflush(log);
                }
                for (ssize_t i = 0; i < n; ++i) {
                    rxFree = std::max(arrived, rxFree) + frameNs; // a byte is there once its last stop bit is
                    incoming.push_back({rxFree, in[i]});
                    if (wireLog)
                        std::fprintf(wireLog, "rx %lld %lld %d\n", arrived, rxFree, in[i]);
                }
            } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EIO)) {
                usleep(1000); // EIO: no one holds the slave right now
            } else {
                break;
            }
        }

        now = nowNs();
        while (!incoming.empty() && incoming.front().due <= now && !stop) {
            const Timed t = incoming.front();
            incoming.pop_front();
            if (t.byte != 1) {
                ones = 0;
                continue;
            }
            if (++ones < 2)
                continue;
            ones = 0;
            if (o.silent)
                continue;
            const auto samples = wave.next();
            if (stamps) {
                std::fprintf(stamps, "%.6f\n", t.due / 1e9);
                std::fflush(stamps);
            }
            if (answers) {
                for (std::size_t k = 0; k < samples.size(); ++k)
                    std::fprintf(answers, k ? " %d" : "%d", samples[k]);
                std::fputc('\n', answers);
                std::fflush(answers);
            }
            // The answer starts when the second 1 has arrived (or when the
            // outgoing wire is free), and runs on from there.
            txFree = std::max(t.due, txFree);
            for (unsigned char b : samples) {
                txFree += frameNs;
                outgoing.push_back({txFree, b});
            }
        }

        std::vector<unsigned char> due;
        std::vector<long long> dueAt;
        while (!outgoing.empty() && outgoing.front().due <= now) {
            if (o.vanishAfter >= 0 && sent == o.vanishAfter) {
                stop = 1;
                break;
            }
            due.push_back(outgoing.front().byte);
            dueAt.push_back(outgoing.front().due);
            outgoing.pop_front();
            ++sent;
        }
        if (!due.empty() && write(master, due.data(), due.size()) != static_cast<ssize_t>(due.size()))
            status = 1;
        if (wireLog && !due.empty()) {
            const long long written = nowNs();
            for (std::size_t k = 0; k < due.size(); ++k)
                std::fprintf(wireLog, "tx %lld %lld %d\n", dueAt[k], written, due[k]);
            std::fflush(wireLog);
        }
    }

    if (log)
        std::fclose(log);
    if (wireLog)
        std::fclose(wireLog);
    if (stamps)
        std::fclose(stamps);
    if (answers)
        std::fclose(answers);
    if (!o.link.empty())
        removeLink(slave, o.link);
    close(slaveFd);
    close(master);
    return status;
}
