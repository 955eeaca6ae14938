// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the analysis window costs a frame: trigger, measurements, spectrum, the
// charts' update and their repaint, in CPU time; what 1,000 frames of history
// take; what watching every frame adds (the statistics of every measurement,
// their rows, limits on each and a mask); and the trend shown, and the room
// it keeps over ten hours of frames.

#include "analysis/limits.h"
#include "analysis/qt/window.h"
#include "analysis/statistics.h"
#include "analysis/trend.h"
#include "bench/own_settings.h"
#include "bench/timing.h"
#include "values/record.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

struct Cost {
    double cpu = 0, taking = 0, watching = 0;
};

// The median CPU of a frame in `window`, taken (and watched) and then laid out and repainted.
Cost frameCost(analysis::AnalysisWindow& window, const std::function<void()>& watch = {})
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> noise(-2, 2);
    std::vector<double> cpu, compute, watching;
    // A frame every 345 ms, as the board sends them: a bucket of the trend each until it is full.
    const auto begun = std::chrono::system_clock::now();
    for (int f = 0; f < 1200; ++f) {
        values::Frame frame{{}, 0, 0, begun + f * std::chrono::milliseconds(345), f + 1};
        const double phase = f * 0.37;
        for (int i = 0; i < values::kSamples; ++i)
            frame.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
                std::lround(values::kMidscale + 60 * std::sin(2 * M_PI * 4 * i / 513 + phase) + noise(random)));
        const double start = bench::cpuMs();
        window.takeFrame(frame);
        const double computed = bench::cpuMs();
        if (watch)
            watch();
        const double watched = bench::cpuMs();
        QApplication::processEvents(); // layout and repaint, as after each frame in the program
        cpu.push_back(bench::cpuMs() - start);
        compute.push_back(computed - start);
        watching.push_back(watched - computed);
    }
    return {bench::median(cpu), bench::median(compute), bench::median(watching)};
}

void prepare(analysis::AnalysisWindow& window)
{
    window.setTriggerSettings({analysis::TriggerMode::Auto, analysis::Edge::Rising, values::kMidscale, 3, 128});
    window.show();
    QApplication::processEvents();
}

// Every view on: averaging 64, persistence, a reference and the waterfall, and the trend when asked.
void allViews(analysis::AnalysisWindow& window, bool trend)
{
    window.bench().setTrendShown(trend);
    prepare(window);
    window.setAverage(64);
    window.setPersistence(true);
    values::Frame midscale;
    midscale.samples.fill(values::kMidscale);
    midscale.at = std::chrono::system_clock::now();
    window.takeFrame(midscale);
    window.keepReference();
    window.setWaterfallShown(true);
}

// Every frame's statistics taken and put in rows, as a window showing them would.
std::function<void()> watching(const analysis::AnalysisWindow& window, analysis::MeasurementStatistics& statistics)
{
    return [&window, &statistics] {
        statistics.take(window.viewer().measurements());
        const std::vector<analysis::StatisticsRow> rows = analysis::StatisticsRows(statistics);
        if (rows.empty())
            std::abort();
    };
}

// Ten hours of frames and more, a frame every 345 ms: the trends of every
// quantity keep no more room after 100,000 frames than after 10,000.
void trendRoom()
{
    analysis::Trends trends(48000, {0.02, -2.56, "V"});
    values::Frame frame{};
    for (int i = 0; i < values::kSamples; ++i)
        frame.samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(values::kMidscale + 60 * std::sin(2 * M_PI * 4 * i / 513)));
    const auto begun = std::chrono::system_clock::now();
    const double start = bench::cpuMs();
    for (long f = 1; f <= 1'000'000; ++f) {
        frame.at = begun + f * std::chrono::milliseconds(345);
        trends.take(frame);
        if (f == 10'000 || f == 100'000 || f == 1'000'000)
            std::printf("trends of every quantity after %ld frames (%.1f h): %zu buckets, %.1f KB\n", f,
                        f * 0.345 / 3600, trends.buckets(),
                        static_cast<double>(trends.buckets() * sizeof(analysis::TrendBucket)) / 1024);
    }
    std::printf("a frame into the trends of every quantity (measured first): %.2f us CPU\n",
                (bench::cpuMs() - start) * 1000 / 1'000'000);
}

} // namespace

int main(int argc, char** argv)
{
    const bench::OwnSettings settings;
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
    allViews(benchViews, false);
    const Cost all = frameCost(benchViews);
    std::printf("averaging 64 + persistence + reference + waterfall all on: median %.3f ms CPU a frame (%.3f ms "
                "taking it; target 1.5 ms)\n",
                all.cpu, all.taking);
    analysis::AnalysisWindow trendViews;
    allViews(trendViews, true);
    const Cost trended = frameCost(trendViews);
    std::printf("the same with the trend shown: median %.3f ms CPU a frame (%.3f ms taking it); its buckets %zu\n",
                trended.cpu, trended.taking, trendViews.bench().trends().chosen().buckets().size());
    trendRoom();

    analysis::AnalysisWindow watchedViews;
    allViews(watchedViews, true);
    const analysis::Calibration volts{0.02, -2.56, "V"};
    analysis::MeasurementStatistics statistics(48000, volts);
    // A limit on each measurement and a mask of 0.1 V round the reference, in
    // volts at 48 kHz: the bench judges every frame it takes, and the window
    // counts them and marks the failing ones in the history.
    analysis::Limits limits{};
    for (analysis::Bounds& b : limits)
        b = {-1e6, 1e6};
    analysis::Bench& bench = watchedViews.bench();
    {
        const analysis::Bench::Batch once(bench);
        bench.setRate(48000);
        bench.setCalibration(volts);
        bench.setLimits(limits);
        bench.setMask({0.1, true});
    }
    const Cost watched = frameCost(watchedViews, watching(watchedViews, statistics));
    const analysis::LimitCheck& check = bench.limitCheck();
    std::printf("all on, the trend shown, with the statistics of every measurement (and their rows), a limit on each "
                "and a mask: "
                "median %.3f ms CPU a frame (%.3f ms taking it, %.3f ms watching it; target 1.3 ms); %ld of %ld "
                "frames failed\n",
                watched.cpu, watched.taking, watched.watching, check.failed(), check.tested());
    return 0;
}
