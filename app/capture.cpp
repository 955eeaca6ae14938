// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/capture.h"

#include "files/recording.h"
#include "link/capture.h"
#include "link/port_selection.h"
#include "link/serial_board.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace app {
namespace {

std::atomic<bool> stopRequested{false};

// The boxes of a window that is not there: only what port selection sets.
class NoBoxes : public boardlink::PortControls {
public:
    int boxValue(boardlink::Box b) const override { return b == boardlink::Box::Com4 ? com4 : com3; }
    void setBoxValue(boardlink::Box b, int value) override { (b == boardlink::Box::Com4 ? com4 : com3) = value; }
    void showMessage(const std::string& text) override { message = text; }
    int com4 = 1, com3 = 0;
    std::string message;
};

void say(const QString& line)
{
    std::fprintf(stderr, "korvane-scope: %s\n", qPrintable(line));
}

} // namespace

int RunCapture(const boardlink::PortMap& map, const std::string& deviceRoot, long count, int intervalMs,
               const QString& output)
{
    boardlink::SerialBoard board;
    board.setPortMap(map);
    board.setDeviceRoot(deviceRoot);
    board.setLog([](const std::string& line) { say(QString::fromStdString(line)); });
    NoBoxes boxes;
    boardlink::OpenAtStartup(board, boxes);
    if (!board.isOpen()) {
        say(QCoreApplication::translate("app", "%1: no port opened, nothing captured")
                .arg(QString::fromStdString(boxes.message)));
        return 3;
    }

    files::Recording file;
    if (!output.isEmpty()) {
        if (const panel::Outcome opened = file.open(output); !opened.ok()) {
            say(opened.message());
            board.CLOSECOM();
            return 1;
        }
    } else {
        std::fputs(files::RecordingHeader().constData(), stdout);
        std::fflush(stdout);
    }

    stopRequested = false;
    auto previousInt = std::signal(SIGINT, [](int) { stopRequested = true; });
    auto previousTerm = std::signal(SIGTERM, [](int) { stopRequested = true; });
    int status = 0;
    const long taken = boardlink::Capture(
        board, count, std::chrono::milliseconds(intervalMs),
        [&](const boardlink::Frame& f) {
            const QByteArray row = files::RecordingRow(f.at, f.number, f.missing, f.samples, f.suspect);
            if (output.isEmpty()) {
                const bool written = std::fwrite(row.constData(), 1, static_cast<std::size_t>(row.size()), stdout) ==
                        static_cast<std::size_t>(row.size()) &&
                    std::fflush(stdout) == 0;
                if (!written) {
                    say(QCoreApplication::translate("app", "standard output could not be written"));
                    status = 1;
                }
                return written;
            }
            if (const panel::Outcome appended = file.append(row); !appended.ok()) {
                say(appended.message());
                status = 1;
                return false;
            }
            return true;
        },
        stopRequested);
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    board.CLOSECOM();
    if (taken < count && status == 0)
        say(QCoreApplication::translate("app", "stopped after %1 of %2 frames").arg(taken).arg(count));
    return status;
}

} // namespace app
