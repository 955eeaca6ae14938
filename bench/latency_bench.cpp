// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Input-to-screen latency while "Auto" runs against the simulator paced at the
// wire rate: a key for Text1 is posted to the window's event queue, as the
// display server's would be, and timed until Text1 paints the changed text.
// Also the "Auto" period and the cycle wall time over the same run.

#include "app/scope_window.h"
#include "bench/own_settings.h"
#include "bench/paced_scope.h"
#include "bench/timing.h"
#include "link/serial_board.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace {

using app::ScopeWindow;

// Notes when Text1 paints after keys were posted: every key posted before a
// paint has waited until it.
class PaintWatch : public QObject {
public:
    std::vector<double> latencies;

    void posted(double at)
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(at);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            std::lock_guard lock(mutex_);
            if (!pending_.empty()) {
                delivered_.push_back(pending_.front());
                pending_.erase(pending_.begin());
            }
        } else if (e->type() == QEvent::Paint) {
            const double now = bench::nowMs();
            for (double at : delivered_)
                latencies.push_back(now - at);
            delivered_.clear();
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<double> pending_;
    std::vector<double> delivered_;
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * (v.size() - 1))];
}

// The keys' latency and the cycles "Auto" ran meanwhile.
void Report(const PaintWatch& watch, const bench::TimedBoard& board, const std::vector<double>& cycleEnds)
{
    std::vector<double> periods, walls;
    for (std::size_t i = 1; i < board.cycleStarts.size(); ++i)
        periods.push_back(board.cycleStarts[i] - board.cycleStarts[i - 1]);
    for (std::size_t i = 0; i < std::min(board.cycleStarts.size(), cycleEnds.size()); ++i)
        walls.push_back(cycleEnds[i] - board.cycleStarts[i]);
    std::printf("keys into Text1 while Auto runs: %zu; latency to Text1's paint: median %.1f ms, 95th percentile "
                "%.1f ms, max %.1f ms\n",
                watch.latencies.size(), bench::median(watch.latencies), percentile(watch.latencies, 0.95),
                *std::max_element(watch.latencies.begin(), watch.latencies.end()));
    std::printf("Auto: %zu cycles, period median %.1f ms; cycle wall time median %.1f ms\n", board.cycleStarts.size(),
                bench::median(periods), bench::median(walls));
}

} // namespace

int main(int argc, char** argv)
{
    const bench::OwnSettings settings;
    bench::useOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    bench::PacedScope scope;
    if (!scope.start())
        return 1;
    ScopeWindow& window = scope.window();
    bench::TimedBoard& board = scope.board();
    auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    PaintWatch watch;
    text1->installEventFilter(&watch);
    text1->setFocus();
    std::vector<double> cycleEnds;
    QObject::connect(&window, &ScopeWindow::frameAcquired, [&] { cycleEnds.push_back(bench::nowMs()); });
    window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();

    // Keys at irregular times, so that they fall anywhere in the cycle, from
    // outside the window's thread, as the display server's arrive: a blocked
    // window leaves them waiting in its queue.
    QInputDevice::primaryKeyboard(); // made here, on the window's thread, before the typist needs it
    std::atomic<bool> typing{true};
    std::thread typist([&] {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> gap(40, 130);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        while (typing) {
            watch.posted(bench::nowMs());
            QCoreApplication::postEvent(text1, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
            QCoreApplication::postEvent(text1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
            std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
        }
    });

    QEventLoop run;
    QTimer::singleShot(20500, &run, &QEventLoop::quit);
    run.exec();
    typing = false;
    typist.join();

    Report(watch, board, cycleEnds);
    return 0;
}
