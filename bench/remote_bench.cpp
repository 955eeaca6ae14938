// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// :WAVeform:DATA? on loopback, in each format: the round trip a script sees,
// from its query sent to the last byte of the answer read, with the server on
// the program's thread (an event loop) and the script on a thread of its own.
// Usage: bench_remote [QUERIES]

#include "bench/timing.h"
#include "remote/server.h"
#include "tests/support/fake_instrument.h"
#include "tests/support/loopback.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// A script's blocking socket.
class Script {
public:
    explicit Script(quint16 port)
        : socket_(port, IPPROTO_TCP, TCP_NODELAY, 1),
          ok_(socket_.connected())
    {
    }
    bool ok() const { return ok_; }
    void send(const std::string& line)
    {
        ok_ = ok_ && ::send(socket_.fd(), line.data(), line.size(), 0) == ssize_t(line.size());
    }
    // One answer: a block and its '\n', or a line.
    std::string answer()
    {
        std::string got;
        std::size_t whole = std::string::npos;
        while (ok_ && got.size() != whole) {
            char buffer[65536];
            const ssize_t n = recv(socket_.fd(), buffer, sizeof buffer, 0);
            ok_ = n > 0;
            got.append(buffer, n > 0 ? std::size_t(n) : 0);
            if (got.size() >= 2 && got[0] == '#' && got.size() >= std::size_t(2 + got[1] - '0')) {
                const std::size_t digits = std::size_t(got[1] - '0');
                whole = 2 + digits + std::stoul(got.substr(2, digits)) + 1;
            } else if (!got.empty() && got[0] != '#' && got.back() == '\n') {
                whole = got.size();
            }
        }
        return got;
    }

private:
    LoopbackSocket socket_;
    bool ok_;
};

struct Result {
    const char* format;
    double median = 0, p99 = 0;
    std::size_t bytes = 0;
};

std::vector<Result> RoundTrips(quint16 port, int queries)
{
    std::vector<Result> results;
    Script script(port);
    for (const char* format : {"BYTE", "WORD", "REAL", "ASCii"}) {
        script.send(std::string(":WAV:FORM ") + format + "\n");
        std::vector<double> ms;
        Result r{format};
        for (int i = 0; i < queries + 50 && script.ok(); ++i) {
            const double start = bench::nowMs();
            script.send(":WAV:DATA?\n");
            r.bytes = script.answer().size();
            if (i >= 50) // the first ones warm the caches and the connection
                ms.push_back(bench::nowMs() - start);
        }
        std::sort(ms.begin(), ms.end());
        r.median = bench::median(ms);
        r.p99 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        results.push_back(r);
    }
    if (!script.ok())
        std::fprintf(stderr, "bench_remote: the connection failed\n");
    return results;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int queries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    FakeInstrument instrument;
    std::vector<std::int16_t> samples(513);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(128 + 100 * ((i / 16) % 2));
    instrument.frame_ = FakeInstrument::MakeFrame(samples);
    instrument.calibration_ = {0.02, -2.66, "V"};
    remote::Server server(instrument);
    if (const QString why = server.listen({"127.0.0.1", 0}); !why.isEmpty()) {
        std::fprintf(stderr, "bench_remote: %s\n", qPrintable(why));
        return 1;
    }
    std::vector<Result> results;
    std::thread client([&] {
        results = RoundTrips(server.port(), queries);
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    client.join();
    std::printf(":WAVeform:DATA? round trip on loopback, %d queries a format (the window's thread serving)\n", queries);
    for (const Result& r : results)
        std::printf("  %-6s %5zu bytes  median %.3f ms  p99 %.3f ms\n", r.format, r.bytes, r.median, r.p99);
    return 0;
}
