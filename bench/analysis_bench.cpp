// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the analysis window costs a frame: trigger, measurements, spectrum, the
// charts' update and their repaint, in CPU time; and what 1,000 frames of
// history take.

#include "analysis/qt/window.h"
#include "bench/timing.h"
#include "values/record.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

struct Cost {
    double cpu = 0, taking = 0;
};

// The median CPU of a frame in `window`, taken and then laid out and repainted.
Cost frameCost(analysis::AnalysisWindow& window)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> noise(-2, 2);
    std::vector<double> cpu, compute;
    for (int f = 0; f < 1200; ++f) {
        std::vector<std::int16_t> frame(513);
        const double phase = f * 0.37;
        for (int i = 0; i < 513; ++i)
            frame[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
                std::lround(values::kMidscale + 60 * std::sin(2 * M_PI * 4 * i / 513 + phase) + noise(random)));
        const double start = bench::cpuMs();
        window.takeFrame(std::chrono::system_clock::now(), f + 1, frame, 0);
        const double computed = bench::cpuMs();
        QApplication::processEvents(); // layout and repaint, as after each frame in the program
        cpu.push_back(bench::cpuMs() - start);
        compute.push_back(computed - start);
    }
    return {bench::median(cpu), bench::median(compute)};
}

void prepare(analysis::AnalysisWindow& window)
{
    window.setTriggerSettings({analysis::TriggerMode::Auto, analysis::Edge::Rising, values::kMidscale, 3, 128});
    window.show();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-bench"));
    analysis::AnalysisWindow window;
    prepare(window);
    window.setAverage(0);
    window.setPersistence(false);
    const Cost plain = frameCost(window);
    std::printf("one frame in the analysis window: median %.3f ms CPU (%.3f ms taking it: trigger, measurements, "
                "spectrum, lines; the rest repaint)\n",
                plain.cpu, plain.taking);
    std::printf("history: %zu frames in %.1f KB (%.0f bytes a frame)\n", window.history().size(),
                window.history().bytes() / 1024.0,
                static_cast<double>(window.history().bytes()) / static_cast<double>(window.history().size()));

    analysis::AnalysisWindow benchViews;
    prepare(benchViews);
    benchViews.setAverage(64);
    benchViews.setPersistence(true);
    benchViews.takeFrame(std::chrono::system_clock::now(), 0, std::vector<std::int16_t>(513, values::kMidscale), 0);
    benchViews.keepReference();
    benchViews.setWaterfallShown(true);
    const Cost all = frameCost(benchViews);
    std::printf("averaging 64 + persistence + reference + waterfall all on: median %.3f ms CPU a frame (%.3f ms "
                "taking it; target 1.5 ms)\n",
                all.cpu, all.taking);
    return 0;
}
