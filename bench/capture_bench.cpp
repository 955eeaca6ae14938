// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Capture keeps up with the wire: 100 frames back to back against the paced
// simulator, against the floor the wire sets (each cycle the request and the
// 1,024 bytes after the segments go out, then the 513 samples come back, one
// after the other), and the CPU a recording row costs.

#include "bench/paced_board.h"
#include "bench/timing.h"
#include "files/recording.h"
#include "link/capture_loop.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QProcess sim;
    if (!bench::StartPacedSimulator(sim))
        return 1;
    bench::TimedBoard board;
    if (board.OPENCOM("COM4:38400,N,8,2") == 0) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    QTemporaryDir dir;
    files::Recording recording;
    if (!recording.open(dir.filePath(QStringLiteral("capture.csv"))).ok())
        return 1;

    constexpr long kFrames = 100;
    std::vector<double> rowCpu;
    long whole = 0;
    const boardlink::CaptureStop stop;
    const double start = bench::nowMs();
    boardlink::Capture(
        board, board, {kFrames, std::chrono::milliseconds(0), boardlink::CycleWireTime(board.settings()), false},
        [&](const boardlink::Frame& f) {
            whole += f.whole();
            if (!f.whole())
                std::printf("frame %ld: %d samples missing, %d suspect\n", f.number, f.missing, f.suspect);
            const double cpu = bench::cpuMs();
            const bool ok = recording.append(files::RecordingRow(f.at, f.number, f.missing, f.samples, f.suspect)).ok();
            rowCpu.push_back(bench::cpuMs() - cpu);
            return ok;
        },
        stop);
    const double wall = bench::nowMs() - start;
    board.CLOSECOM();
    sim.terminate();
    sim.waitForFinished();

    // The first cycle has no 1,024 bytes ahead of it.
    const double byteMs = 11 * 1000.0 / 38400;
    const double floor = 200 + 515 * byteMs + (kFrames - 1) * (1026 + 513) * byteMs;
    std::printf("%ld frames back to back: %.0f ms, floor %.0f ms (%.2f%% over), %ld whole\n", kFrames, wall, floor,
                100 * (wall / floor - 1), whole);

    // A row alone, many times, for a steadier median than 100 samples give.
    boardlink::Samples samples{};
    samples.fill(133);
    std::vector<double> alone;
    for (int i = 0; i < 2000; ++i) {
        const double cpu = bench::cpuMs();
        if (!recording.append(files::RecordingRow(std::chrono::system_clock::now(), i, 0, samples, 0)).ok())
            return 1;
        alone.push_back(bench::cpuMs() - cpu);
    }
    std::printf("CPU a recording row (format and write): median %.3f ms during capture, %.3f ms alone\n",
                bench::median(rowCpu), bench::median(alone));
    return 0;
}
