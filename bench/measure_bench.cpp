// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// korvane-scope --measure ... --view over a recording of 100,000 frames (ten
// hours of the board): frames a second into the measurement table, the
// median of several runs, with the setup's limits and then a mask too; and
// the memory it takes, after 10,000 frames and after 100,000.
// Usage: bench_measure [FRAMES] [RUNS]

#include "app/capture.h"
#include "app/measuring.h"
#include "bench/timing.h"
#include "files/recording.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace {

// Sines of a frequency that wanders, with noise, 350 ms apart, as the board sends them.
bool writeRecording(const QString& path, long frames)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(files::RecordingHeader());
    std::mt19937 random(37);
    std::uniform_int_distribution<int> noise(-3, 3);
    const auto start = std::chrono::system_clock::now();
    for (long n = 1; n <= frames; ++n) {
        values::Frame f;
        const double period = 64 + 4 * std::sin(n / 5000.0);
        for (std::size_t i = 0; i < f.samples.size(); ++i)
            f.samples[i] = static_cast<std::int16_t>(std::clamp(
                128 + std::lround(90 * std::sin(2 * std::numbers::pi * i / period)) + noise(random), 0L, 255L));
        f.number = n;
        f.at = start + std::chrono::milliseconds(350 * n);
        file.write(files::RecordingRow(f));
    }
    return file.flush();
}

app::MeasureRequest request(bool mask)
{
    app::MeasureRequest r;
    r.quantities = {analysis::Quantity::Frequency, analysis::Quantity::PeakToPeak, analysis::Quantity::DutyCycle,
                    analysis::Quantity::Max};
    r.setup.rateHz = 64000;
    r.setup.calibration = {0.02, -2.5, "V"};
    r.setup.limits[analysis::IndexOf(analysis::Quantity::Frequency)] = {990, 1010};
    r.setup.limits[analysis::IndexOf(analysis::Quantity::PeakToPeak)] = {2, std::nullopt};
    if (mask) {
        r.setup.mask.tolerance = 12;
        for (std::size_t i = 0; i < values::kSamples; ++i)
            r.reference.push_back(
                static_cast<std::int16_t>(128 + std::lround(90 * std::sin(2 * std::numbers::pi * i / 64))));
    }
    return r;
}

double maxResidentMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const long frames = argc > 1 ? std::atol(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.csv")), large = dir.filePath(QStringLiteral("large.csv"));
    const QString table = dir.filePath(QStringLiteral("table.csv"));
    if (!writeRecording(small, frames / 10) || !writeRecording(large, frames)) {
        std::fprintf(stderr, "bench_measure: cannot write the recordings in %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf("recording of %ld frames: %.0f MB\n", frames, QFile(large).size() / 1e6);
    QFile::remove(table);
    app::MeasureRecording(small, request(false), table);
    const double afterSmall = maxResidentMb();
    for (const bool mask : {false, true}) {
        const double ms = bench::medianMs(runs, [&] {
            QFile::remove(table); // a table of its own each run, not added to
            app::MeasureRecording(large, request(mask), table);
        });
        std::printf("%-22s %ld frames: median %.0f ms of %d runs, %.0f frames a second (table %.1f MB)\n",
                    mask ? "limits and a mask:" : "limits:", frames, ms, runs, frames / (ms / 1000),
                    QFile(table).size() / 1e6);
    }
    std::printf("peak resident memory: %.1f MB after %ld frames, %.1f MB after %ld frames\n", afterSmall, frames / 10,
                maxResidentMb(), frames);
    return 0;
}
