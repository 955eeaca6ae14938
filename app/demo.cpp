// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/demo.h"

#include "app/say.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace app {
namespace {

// Ends the simulator with the program, however the program ends.
struct DemoBoard : QProcess {
    ~DemoBoard() override
    {
        terminate();
        waitForFinished(2000);
    }
};

} // namespace

std::unique_ptr<QProcess> StartDemoBoard()
{
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/board-sim");
    if (!QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("board-sim"));
    if (program.isEmpty()) {
        Say(QCoreApplication::translate("app",
                                        "--demo needs board-sim, which is installed with the scope; it is not "
                                        "beside the program nor on the PATH"));
        return nullptr;
    }
    auto sim = std::make_unique<DemoBoard>();
    sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A process group of its own: Ctrl+C in the terminal is for the scope (a
    // capture ends after the cycle under way, and the simulator must still
    // answer that cycle); the simulator ends with the scope all the same.
    sim->setChildProcessModifier([] { setpgid(0, 0); });
    sim->start(program, {QStringLiteral("--pace"), QStringLiteral("--die-with-parent")});
    if (!sim->waitForStarted(5000) || !sim->waitForReadyRead(5000)) {
        Say(QCoreApplication::translate("app", "--demo: %1 did not start").arg(program));
        return nullptr;
    }
    const QString device = QString::fromLocal8Bit(sim->readLine()).trimmed();
    sim->setProperty("device", device);
    Say(QCoreApplication::translate("app", "demo: the board simulator on %1 is COM4 for this run").arg(device));
    return sim;
}

std::unique_ptr<QProcess> StartDemoBoardAsCom4(boardlink::PortMap& ports)
{
    std::unique_ptr<QProcess> sim = StartDemoBoard();
    if (sim)
        ports.setCommandLine(4, sim->property("device").toString().toStdString());
    return sim;
}

} // namespace app
