// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Each file and spectrum command as one click of a person at the desk, with the
// list of Combo1 already holding about 100,000 entries: median time from the
// click to the repainted window, and the memory the long list takes.

#include "app/scope_window.h"
#include "bench/own_settings.h"
#include "bench/timing.h"
#include "link/board.h"
#include "link/port_status.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using app::ScopeWindow;

// A board that answers a sine without any serial device. It has no port to
// tell of: every answer is in step, and nothing fails or goes away.
class SineBoard : public boardlink::Board, public boardlink::PortStatus {
public:
    std::int16_t OPENCOM(const std::string&) override { return 1; }
    void CLOSECOM() override { }
    void TIMEINIT() override { k_ = 0; }
    void SENDBYTE(std::int16_t) override { }
    void DELAY(double) override { }
    std::int16_t READBYTE() override
    {
        return static_cast<std::int16_t>(std::lround(133 + 60 * std::sin(2 * M_PI * 4 * k_++ / 513.0)));
    }

    boardlink::PortState portState(int) const override { return {}; }
    std::vector<std::string> takeOpenFailures() override { return {}; }
    bool answerInStep() const override { return true; }
    bool lost() const override { return false; }
    bool reopen() override { return false; }

private:
    int k_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const bench::OwnSettings settings;
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SineBoard board;
    ScopeWindow window(board, board, dir.path());
    window.setMessageSink(
        [](const QString& m, const QString&) { std::fprintf(stderr, "message: %s\n", qPrintable(m)); });
    window.load();
    window.show();
    QApplication::processEvents();

    auto button = [&](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto click = [&](const char* name) {
        button(name)->click();
        while (window.cycleRunning()) // a cycle's reads run on a worker
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents(); // the repaint belongs to what the user waits for
    };
    auto listEdit = [&] {
        emit combo->lineEdit()->textEdited(QStringLiteral("7"));
        QApplication::processEvents();
    };
    const int runs = 31;

    click("Command1");
    click("Command4");
    if (argc > 2 && std::string(argv[1]) == "--repeat") { // for a profiler: one button, many times
        for (int i = 0; i < 2000; ++i)
            click(argv[2]);
        return 0;
    }
    const double listEditShort = bench::medianMs(runs, listEdit);

    const double before = bench::residentMb();
    while (combo->count() < 100000)
        emit combo->lineEdit()->textEdited(QStringLiteral("7"));
    QApplication::processEvents();
    const double after = bench::residentMb();

    std::printf("Combo1 entries: %d, resident memory for them: %.1f MB (%.0f bytes an entry)\n", combo->count(),
                after - before, (after - before) * 1024 * 1024 / combo->count());
    std::printf("median ms per click, %d runs, Combo1 at 100k+ entries:\n", runs);
    std::printf("  SAVE        %7.3f\n", bench::medianMs(runs, [&] { click("Command4"); }));
    std::printf("  OPEN        %7.3f\n", bench::medianMs(runs, [&] { click("Command3"); }));
    std::printf("  MUTE        %7.3f\n", bench::medianMs(runs, [&] { click("Command5"); }));
    std::printf("  CLR         %7.3f\n", bench::medianMs(runs, [&] { click("Command6"); }));
    std::printf("  IN-DATA     %7.3f\n", bench::medianMs(runs, [&] { click("Command7"); }));
    std::printf("  list edit   %7.3f  (with a short list: %.3f)\n", bench::medianMs(runs, listEdit), listEditShort);
    std::printf("  BPF         %7.3f\n", bench::medianMs(runs, [&] { click("Command8"); }));
    std::printf("  BPF-1       %7.3f\n", bench::medianMs(runs, [&] { click("Command9"); }));
    std::printf("  Start       %7.3f  (board answers at once, no pause)\n",
                bench::medianMs(runs, [&] { click("Command1"); }));
    return 0;
}
