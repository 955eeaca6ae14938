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
    unsigned seed = 1;
};

volatile std::sig_atomic_t stop = 0;

void usage()
{
    std::fprintf(stderr,
                 "usage: board-sim [--link PATH] [--wave sine|constant|ramp|file] [--value N]\n"
                 "                 [--amplitude A] [--cycles C] [--noise N] [--file VALUES]\n"
                 "                 [--pace] [--baud B] [--frame-bits F] [--silent]\n"
                 "                 [--vanish-after N] [--log FILE] [--stamps FILE]\n"
                 "                 [--answers FILE] [--seed S]\n");
}

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--pace")
            o.pace = true;
        else if (a == "--silent")
            o.silent = true;
        else if (a == "--help") {
            usage();
            std::exit(0);
        } else if (!(v = next()))
            return false;
        else if (a == "--link")
            o.link = v;
        else if (a == "--wave")
            o.wave = v;
        else if (a == "--value")
            o.value = std::atof(v);
        else if (a == "--amplitude")
            o.amplitude = std::atof(v);
        else if (a == "--cycles")
            o.cycles = std::atof(v);
        else if (a == "--noise")
            o.noise = std::atof(v);
        else if (a == "--file")
            o.file = v;
        else if (a == "--baud")
            o.baud = std::atoi(v);
        else if (a == "--frame-bits")
            o.frameBits = std::atoi(v);
        else if (a == "--vanish-after")
            o.vanishAfter = std::atoi(v);
        else if (a == "--log")
            o.log = v;
        else if (a == "--stamps")
            o.stamps = v;
        else if (a == "--answers")
            o.answers = v;
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::atoi(v));
        else
            return false;
    }
    return o.baud > 0 && o.frameBits > 0;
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
    explicit Waveform(const Options& o)
        : o_(o),
          random_(o.seed)
    {
        if (o.wave == "file")
            values_ = fileValues(o.file);
    }

    std::vector<unsigned char> next()
    {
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
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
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
    Waveform wave(o);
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
        while (!outgoing.empty() && outgoing.front().due <= now) {
            if (o.vanishAfter >= 0 && sent == o.vanishAfter) {
                stop = 1;
                break;
            }
            due.push_back(outgoing.front().byte);
            outgoing.pop_front();
            ++sent;
        }
        if (!due.empty() && write(master, due.data(), due.size()) != static_cast<ssize_t>(due.size()))
            status = 1;
    }

    if (log)
        std::fclose(log);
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
