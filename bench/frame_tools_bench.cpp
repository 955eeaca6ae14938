// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What averaging (64 frames), persistence and the waterfall cost a frame after
// 10 frames and after 1,000 (the same, if a frame costs only itself); and how
// fast a recording of 100 MB opens: the time to its first frame, the rate after.
// bench_frame_tools [MB]

#include "analysis/averaging.h"
#include "analysis/persistence.h"
#include "analysis/waterfall.h"
#include "bench/timing.h"
#include "files/recording_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

std::vector<std::int16_t> Frame(std::mt19937& random, int f)
{
    std::uniform_real_distribution<double> noise(-3, 3);
    std::vector<std::int16_t> frame(513);
    for (int i = 0; i < 513; ++i)
        frame[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(128 + 90 * std::sin(2 * M_PI * 4 * i / 513 + f * 0.1) + noise(random)));
    return frame;
}

// Median µs of one frame at frames 1..10 and at 991..1000.
void PerFrame(const char* name, const std::function<void(const std::vector<std::int16_t>&)>& take)
{
    std::mt19937 random(3);
    std::vector<double> early, late;
    for (int f = 1; f <= 1000; ++f) {
        const auto frame = Frame(random, f);
        const double start = bench::nowMs();
        take(frame);
        const double us = (bench::nowMs() - start) * 1000;
        if (f <= 10)
            early.push_back(us);
        else if (f > 990)
            late.push_back(us);
    }
    std::printf("%-22s a frame: median %7.1f µs at N = 10, %7.1f µs at N = 1,000\n", name, bench::median(early),
                bench::median(late));
}

void Reader(double megabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(files::RecordingHeader());
    std::mt19937 random(4);
    const auto at = std::chrono::system_clock::now();
    for (long n = 1; file.size() < megabytes * 1e6; ++n) {
        values::Frame frame{{}, 0, 0, at, n};
        const std::vector<std::int16_t> samples = Frame(random, static_cast<int>(n));
        std::copy(samples.begin(), samples.end(), frame.samples.begin());
        file.write(files::RecordingRow(frame));
    }
    file.close();
    const double start = bench::nowMs();
    files::RecordingReader reader;
    values::Frame frame;
    if (!reader.open(path).ok() || !reader.next(frame))
        return;
    const double first = bench::nowMs() - start;
    long frames = 1;
    while (reader.next(frame))
        ++frames;
    const double all = bench::nowMs() - start;
    std::printf("recording of %.0f MB (%ld frames): first frame after %.2f ms, all in %.0f ms (%.1f MB/s, %.0f "
                "frames/s); buffers %lld bytes\n",
                reader.totalBytes() / 1e6, frames, first, all, reader.totalBytes() / 1e3 / all, frames * 1e3 / all,
                static_cast<long long>(reader.bufferBytes()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    analysis::Averager averager;
    averager.setFrames(64);
    PerFrame("averaging 64", [&](const auto& f) { averager.push(f); });
    analysis::Persistence persistence;
    persistence.setDecay(0.9);
    PerFrame("persistence (0.9)", [&](const auto& f) { persistence.add(f); });
    analysis::Waterfall waterfall(200);
    const analysis::SpectrumSettings settings;
    PerFrame("waterfall (200 rows)", [&](const auto& f) { waterfall.push(f, settings); });
    Reader(argc > 1 ? std::atof(argv[1]) : 100);
    return 0;
}
