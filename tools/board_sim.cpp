// board-sim: plays the acquisition board on a pseudo-terminal.
//
// It prints the path of the terminal's slave side (the device the scope opens)
// and answers like the board: after the byte 1 twice it sends 513 samples of a
// waveform; the bytes 34 and 27 that follow each trace segment are taken and
// logged. It can pace its output at the wire rate, stay silent, or vanish part
// way through an answer, to try the scope's handling of faults.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

constexpr int kSamples = 513;

struct Options {
    std::string link;          // a symlink to the slave side, replaced atomically
    std::string wave = "sine"; // sine, constant, ramp or file
    double value = 133;        // constant level, and the midscale of sine
    double amplitude = 60;
    double cycles = 4;         // sine periods per 513 samples
    double noise = 2;          // +- uniform noise on the sine
    std::string file;          // values for --wave file
    bool pace = false;
    int baud = 38400;
    int frameBits = 11;        // 8N2: start, 8 data, 2 stop
    bool silent = false;
    int vanishAfter = -1;      // exit after sending this many bytes of an answer
    std::string log;           // every received byte, raw
    std::string stamps;        // one line per answer: its start in seconds (monotonic clock)
    unsigned seed = 1;
};

volatile std::sig_atomic_t stop = 0;

void usage()
{
    std::fprintf(stderr,
        "usage: board-sim [--link PATH] [--wave sine|constant|ramp|file] [--value N]\n"
        "                 [--amplitude A] [--cycles C] [--noise N] [--file VALUES]\n"
        "                 [--pace] [--baud B] [--frame-bits F] [--silent]\n"
        "                 [--vanish-after N] [--log FILE] [--stamps FILE] [--seed S]\n");
}

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--pace") o.pace = true;
        else if (a == "--silent") o.silent = true;
        else if (a == "--help") { usage(); std::exit(0); }
        else if (!(v = next())) return false;
        else if (a == "--link") o.link = v;
        else if (a == "--wave") o.wave = v;
        else if (a == "--value") o.value = std::atof(v);
        else if (a == "--amplitude") o.amplitude = std::atof(v);
        else if (a == "--cycles") o.cycles = std::atof(v);
        else if (a == "--noise") o.noise = std::atof(v);
        else if (a == "--file") o.file = v;
        else if (a == "--baud") o.baud = std::atoi(v);
        else if (a == "--frame-bits") o.frameBits = std::atoi(v);
        else if (a == "--vanish-after") o.vanishAfter = std::atoi(v);
        else if (a == "--log") o.log = v;
        else if (a == "--stamps") o.stamps = v;
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::atoi(v));
        else return false;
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
    explicit Waveform(const Options& o) : o_(o), random_(o.seed)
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

timespec addNs(timespec t, long long ns)
{
    ns += t.tv_nsec;
    t.tv_sec += ns / 1000000000LL;
    t.tv_nsec = ns % 1000000000LL;
    return t;
}

void sleepUntil(const timespec& t)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR && !stop) {
    }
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
    Waveform wave(o);
    const long long frameNs = 1000000000LL * o.frameBits / o.baud;
    timespec wireFree{};  // when the incoming wire has delivered the last byte
    clock_gettime(CLOCK_MONOTONIC, &wireFree);
    int ones = 0;
    int status = 0;

    while (!stop) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        unsigned char in[512];
        const ssize_t n = read(master, in, sizeof in);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EIO)) {
                usleep(1000);  // EIO: no one holds the slave right now
                continue;
            }
            break;
        }
        if (log) {
            std::fwrite(in, 1, static_cast<std::size_t>(n), log);
            std::fflush(log);
        }
        for (ssize_t i = 0; i < n && !stop; ++i) {
            if (o.pace) {
                // The byte reaches the board one frame after the wire is free.
                timespec now;
                clock_gettime(CLOCK_MONOTONIC, &now);
                const timespec& from = (now.tv_sec > wireFree.tv_sec ||
                                        (now.tv_sec == wireFree.tv_sec && now.tv_nsec > wireFree.tv_nsec)) ? now : wireFree;
                wireFree = addNs(from, frameNs);
                sleepUntil(wireFree);
            }
            if (in[i] != 1) {
                ones = 0;
                continue;
            }
            if (++ones < 2)
                continue;
            ones = 0;
            if (o.silent)
                continue;
            if (stamps) {
                timespec now;
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stamps, "%.6f\n", now.tv_sec + now.tv_nsec / 1e9);
                std::fflush(stamps);
            }
            const auto samples = wave.next();
            const bool vanish = o.vanishAfter >= 0 && o.vanishAfter < kSamples;
            const std::size_t count = vanish ? static_cast<std::size_t>(o.vanishAfter) : samples.size();
            if (o.pace) {
                timespec slot;
                clock_gettime(CLOCK_MONOTONIC, &slot);
                for (std::size_t k = 0; k < count && !stop; ++k) {
                    slot = addNs(slot, frameNs);  // a byte is there once its last stop bit is
                    sleepUntil(slot);
                    if (write(master, &samples[k], 1) != 1)
                        status = 1;
                }
            } else if (count > 0 && write(master, samples.data(), count) != static_cast<ssize_t>(count)) {
                status = 1;
            }
            if (vanish)
                stop = 1;
        }
    }

    if (log)
        std::fclose(log);
    if (stamps)
        std::fclose(stamps);
    if (!o.link.empty())
        removeLink(slave, o.link);
    close(slaveFd);
    close(master);
    return status;
}
