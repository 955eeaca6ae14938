// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One "Start" against the board simulator pacing at the real wire rate: wall
// time of the cycle against the physical floor of the link, the program's own
// CPU time per cycle, and the achieved period under "Auto".

#include "analysis/qt/window.h"
#include "app/remote_control.h"
#include "app/scope_window.h"
#include "bench/own_settings.h"
#include "bench/paced_scope.h"
#include "bench/timing.h"
#include "link/serial_board.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <signal.h>

using app::ScopeWindow;

namespace {

// The analysis window with every bench view on: a mean of 64, the persistence, a reference and the waterfall.
void ShowEveryBenchView(ScopeWindow& window)
{
    analysis::AnalysisWindow* analysis = window.showAnalysis();
    analysis->setAverage(64);
    analysis->setPersistence(true);
    values::Frame flat;
    flat.samples.fill(128);
    flat.at = std::chrono::system_clock::now();
    analysis->takeFrame(flat);
    analysis->keepReference();
    analysis->setWaterfallShown(true);
}

// Clicks a button and waits until the cycle it started is over (its reads run on a worker).
void ClickAndWait(ScopeWindow& window, QPushButton* button)
{
    button->click();
    while (window.cycleRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// "Start" against a healthy board, once a click, in wall and CPU time.
void TimeStarts(ScopeWindow& window, bench::TimedBoard& board, QPushButton* start, const int& notWhole)
{
    const double byteMs = 1000.0 * board.settings().frameBits() / board.settings().baud;
    const double floorMs = 200.0 + (2 + 513) * byteMs;
    std::vector<double> wall, cpu, clickCpu, windowCpu, otherCpu;
    double user = 0, system = 0;
    const int clicks = 41;
    for (int i = 0; i < clicks; ++i) {
        const double w0 = bench::nowMs();
        const double c0 = bench::cpuMs();
        const double t0 = bench::threadCpuMs();
        const auto [u0, s0] = bench::userSystemMs();
        ClickAndWait(window, start);
        clickCpu.push_back(bench::cpuMs() - c0);
        QApplication::processEvents();
        cpu.push_back(bench::cpuMs() - c0);
        windowCpu.push_back(bench::threadCpuMs() - t0);
        otherCpu.push_back(cpu.back() - windowCpu.back());
        wall.push_back(bench::nowMs() - w0);
        const auto [u1, s1] = bench::userSystemMs();
        user += u1 - u0;
        system += s1 - s0;
        QThread::msleep(350); // let the board take the 1024 bytes after the trace, as between clicks
    }
    std::printf("link floor (200 ms + 515 bytes at %.4f ms): %.2f ms\n", byteMs, floorMs);
    std::printf("Start: median wall %.2f ms (%.2f%% over the floor), median CPU of the program %.3f ms (least %.3f)\n",
                bench::median(wall), 100 * (bench::median(wall) / floorMs - 1), bench::median(cpu),
                *std::min_element(cpu.begin(), cpu.end()));
    std::printf("  %d of %d frames not whole (missing or out of step)\n", notWhole, clicks);
    std::printf("  the cycle %.3f ms, the repaint after it %.3f ms (medians)\n", bench::median(clickCpu),
                bench::median(cpu) - bench::median(clickCpu));
    // The window's thread draws and follows the frame; the rest is the cycle's worker reading the link.
    std::printf("  the window's thread %.3f ms, the other threads (the cycle's worker) %.3f ms (medians)\n",
                bench::median(windowCpu), bench::median(otherCpu));
    std::printf("  user %.3f ms, system %.3f ms a cycle (means)\n", user / clicks, system / clicks);
}

// A board that stops reading while it holds the line: its output queue fills.
void TimeStalledStarts(ScopeWindow& window, bench::TimedBoard& board, QPushButton* start, const QProcess& sim)
{
    kill(static_cast<pid_t>(sim.processId()), SIGSTOP);
    for (int i = 0; i < 1 << 20; ++i)
        board.SENDBYTE(34);
    board.flush();
    std::vector<double> stalled;
    for (int i = 0; i < 5; ++i) {
        const double w0 = bench::nowMs();
        ClickAndWait(window, start);
        stalled.push_back(bench::nowMs() - w0);
    }
    kill(static_cast<pid_t>(sim.processId()), SIGCONT);
    std::printf("Start against a stopped board: median %.1f ms, max %.1f ms\n", bench::median(stalled),
                *std::max_element(stalled.begin(), stalled.end()));
    QThread::msleep(1000); // it works off what was queued
}

// "Auto" for 10.5 s: the period it keeps.
void TimeAuto(ScopeWindow& window, bench::TimedBoard& board, int& notWhole)
{
    board.cycleStarts.clear();
    notWhole = 0;
    window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    QEventLoop run; // the event loop as the program runs it, idle between ticks
    QTimer::singleShot(10500, &run, &QEventLoop::quit);
    run.exec();
    std::vector<double> periods;
    for (std::size_t i = 1; i < board.cycleStarts.size(); ++i)
        periods.push_back(board.cycleStarts[i] - board.cycleStarts[i - 1]);
    std::printf("Auto: %zu cycles in 10.5 s, period median %.1f ms, min %.1f, max %.1f\n", board.cycleStarts.size(),
                bench::median(periods), *std::min_element(periods.begin(), periods.end()),
                *std::max_element(periods.begin(), periods.end()));
    std::printf("  %d frames not whole (the first ones, while it catches up on what the stop left)\n", notWhole);
}

// bench_cycle --remote: a script asks for the frame shown 100 times a second
// over the remote control while the cycles run (a process of its own, as a
// script is); how many answers it got.
std::unique_ptr<QProcess> StartRemoteScript(ScopeWindow& window)
{
    if (!window.startRemote({"127.0.0.1", 0}).isEmpty())
        return nullptr;
    const QString script = QStringLiteral("import socket,sys,time\n"
                                          "s=socket.create_connection(('127.0.0.1',%1)); f=s.makefile('rb')\n"
                                          "s.sendall(b':WAV:FORM ASC\\n'); n=0; t=time.monotonic()\n"
                                          "while True:\n"
                                          "  s.sendall(b':WAV:DATA?\\n'); f.readline(); n+=1\n"
                                          "  t+=0.01; time.sleep(max(0,t-time.monotonic()))\n"
                                          "  if divmod(n,100)[1]==0: print(n,flush=True)\n")
                               .arg(window.remote()->server().port());
    auto script_ = std::make_unique<QProcess>();
    script_->start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    return script_->waitForStarted() ? std::move(script_) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::OwnSettings settings;
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    bench::PacedScope scope;
    if (!scope.start())
        return 1;
    ScopeWindow& window = scope.window();
    bench::TimedBoard& board = scope.board();
    // bench_cycle --analysis: the same with the analysis window open, following every frame with every view on.
    if (QCoreApplication::arguments().contains(QStringLiteral("--analysis")))
        ShowEveryBenchView(window);
    QApplication::processEvents();
    if (!board.isOpen()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    auto* start = window.findChild<QPushButton*>(QStringLiteral("Command1"));

    // A healthy board's frames are whole: an out-of-step mark here would be a false one.
    int notWhole = 0;
    QObject::connect(&window, &ScopeWindow::frameAcquired, [&](const values::Frame& f) { notWhole += !f.whole(); });

    std::unique_ptr<QProcess> script;
    if (QCoreApplication::arguments().contains(QStringLiteral("--remote")) && !(script = StartRemoteScript(window))) {
        std::fprintf(stderr, "the remote control's script did not start\n");
        return 1;
    }
    TimeStarts(window, board, start, notWhole);
    TimeStalledStarts(window, board, start, scope.simulator());
    TimeAuto(window, board, notWhole);
    if (script) {
        const QList<QByteArray> said = script->readAllStandardOutput().trimmed().split('\n');
        std::printf("the script's :WAVeform:DATA? answers: %s (100 a second asked for)\n", said.back().constData());
        script->kill();
        script->waitForFinished();
    }
    return 0;
}
