// The board simulator is a measuring instrument: its wire must keep the
// schedule of a real one, whatever the scheduler does to the process.

#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>

namespace {

using Clock = std::chrono::steady_clock;

int openRaw(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

// Reads n bytes (bounded wait), noting when the first and the last came.
std::vector<unsigned char> readTimed(int fd, std::size_t n, Clock::time_point& first, Clock::time_point& last)
{
    std::vector<unsigned char> got;
    while (got.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 3000) <= 0)
            break;
        unsigned char buf[1024];
        const ssize_t r = read(fd, buf, sizeof buf);
        if (r <= 0)
            break;
        if (got.empty())
            first = Clock::now();
        got.insert(got.end(), buf, buf + r);
        last = Clock::now();
    }
    return got;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST(BoardSimulator, PacedWireKeepsItsScheduleBothWays)
{
    // 38400 baud, 11 bits a byte: 0.2865 ms each.
    Simulator sim({"--pace", "--wave", "ramp"});
    const int fd = openRaw(sim.path());
    ASSERT_GE(fd, 0);
    const double byteMs = 11 * 1000.0 / 38400;

    struct Row {
        const char* name;
        std::size_t before; // bytes sent ahead of the 1, 1 that asks for an answer
    };
    for (const Row& row : {Row{"short request", 0}, Row{"1,024 bytes first", 1024}, Row{"4,096 bytes first", 4096}}) {
        SCOPED_TRACE(row.name);
        std::vector<unsigned char> out(row.before, 34);
        out.insert(out.end(), {1, 1});
        const auto sent = Clock::now();
        ASSERT_EQ(write(fd, out.data(), out.size()), static_cast<ssize_t>(out.size()));
        Clock::time_point first, last;
        const auto answer = readTimed(fd, 513, first, last);
        ASSERT_EQ(answer.size(), 513u);
        for (std::size_t k = 0; k < answer.size(); ++k)
            ASSERT_EQ(answer[k], k % 256) << k;

        // The first sample is there once the request and one byte have crossed;
        // within 5%, or a millisecond of wake-up latency on a short request.
        const double firstDue = (out.size() + 1) * byteMs;
        EXPECT_NEAR(ms(first - sent), firstDue, std::max(1.0, 0.05 * firstDue));
        const double lastDue = (out.size() + 513) * byteMs;
        EXPECT_NEAR(ms(last - sent), lastDue, std::max(1.0, 0.05 * lastDue));
    }
    close(fd);
}

} // namespace
