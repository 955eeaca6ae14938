// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/session_options.h"
#include "analysis/qt/window.h"
#include "app/build_config.h"
#include "app/capture.h"
#include "app/command_line.h"
#include "app/controls.h"
#include "app/demo.h"
#include "app/picture_menu.h"
#include "app/ports.h"
#include "app/remote_control.h"
#include "app/say.h"
#include "app/scope_window.h"
#include "app/translation.h"
#include "app/view.h"
#include "app/watching.h"
#include "link/serial_board.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Where each port leads: the stored choices, then --port.
boardlink::PortMap portMap(const app::CommandLine& line)
{
    boardlink::PortMap map;
    app::LoadStoredChoices(map);
    for (const auto& [port, device] : line.ports)
        map.setCommandLine(port, device);
    return map;
}

int listPorts(const app::CommandLine& line)
{
    const boardlink::PortMap map = portMap(line);
    std::vector<std::pair<int, boardlink::Mapping>> ports;
    for (int n : app::kPorts)
        ports.emplace_back(n, map.resolve(n));
    const QString text = app::ListPortsText(boardlink::ListSerialDevices(line.deviceRoot), ports);
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

int capture(const app::CommandLine& line)
{
    app::CaptureRequest request{portMap(line),
                                line.deviceRoot,
                                line.count,
                                line.intervalMs,
                                line.output,
                                line.reopen || app::StoredReopen(),
                                line.demo,
                                line.publish,
                                line.subscribe,
                                line.format,
                                {}};
    if (line.setup)
        request.session = analysis::SessionOptionsFor(line.setup->calibration, line.setup->rateHz);
    return app::ExitAfterCapture(app::RunCapture(request));
}

// The data directory of this run. The built-in default in the user's home
// ("~/...", in the home of whoever runs the program) is made on the first run;
// a directory given on purpose (--data-dir, an absolute SCOPE_DATA_DIR) is
// never made: a typing error must not scatter data files.
QString dataDirectory(const app::CommandLine& line)
{
    if (line.dataDir)
        return *line.dataDir;
    const QString built = QString::fromUtf8(kDefaultDataDir);
    if (!built.startsWith(QLatin1String("~/")))
        return built;
    const QString path = QDir::homePath() + built.mid(1);
    if (!QFileInfo::exists(path))
        app::Say(QDir().mkpath(path)
                     ? QCoreApplication::translate("app", "made the data directory %1").arg(path)
                     : QCoreApplication::translate("app", "could not make the data directory %1").arg(path));
    return path;
}

bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// --remote with --view or --subscribe: the bench driven, no acquisition to drive.
std::unique_ptr<app::RemoteControl> listenRemote(analysis::AnalysisWindow& window, const app::CommandLine& line)
{
    if (!line.remote)
        return nullptr;
    app::RemoteHooks hooks;
    hooks.identity = [] { return app::RemoteIdentity(nullptr); };
    auto control = std::make_unique<app::RemoteControl>(window, std::move(hooks));
    if (const QString refused = control->listen(*line.remote); !refused.isEmpty()) {
        app::Say(QStringLiteral("--remote: ") + refused);
        return nullptr;
    }
    return control;
}

int runWindow(int argc, char* argv[], const app::CommandLine& line)
{
    QApplication application(argc, argv);
    app::InstallTranslation();
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane-scope"));
    if (line.subscribe) {
        // A board elsewhere: its analysis alone, no port and no scope window.
        app::Watching watching(*line.subscribe);
        watching.window().show();
        const auto remote = listenRemote(watching.window(), line);
        if (line.remote && !remote)
            return 1;
        return QCoreApplication::exec();
    }
    boardlink::PortMap map = portMap(line);
    std::unique_ptr<QProcess> simulator;
    if (line.demo && !(simulator = app::StartDemoBoardAsCom4(map)))
        return 1;
    boardlink::SerialBoard board;
    board.setPortMap(map);
    board.setDeviceRoot(line.deviceRoot);
    board.setLog([](const std::string& text) { app::Say(QString::fromStdString(text)); });
    app::ScopeWindow window(board, board, dataDirectory(line));
    const std::string root = line.deviceRoot;
    window.setPortChoices({[root] { return boardlink::ListSerialDevices(root); },
                           [&board](int n, const std::string& device) {
                               app::StoreChoice(n, QString::fromStdString(device));
                               boardlink::PortMap updated = board.portMap();
                               updated.setStored(n, device);
                               board.setPortMap(updated);
                           }});
    window.setReopen(line.reopen || app::StoredReopen());
    window.load();
    if (line.setup)
        window.setAnalysisSetup(*line.setup);
    if (line.record)
        window.startRecording(*line.record);
    if (line.publish)
        window.startPublishing(*line.publish);
    window.show();
    if (line.analysis)
        window.showAnalysis();
    // --remote, else where "Remote control…" last left it on; only a --remote
    // that cannot listen ends the run.
    if (const std::optional<remote::Address> at = line.remote ? line.remote : app::KeptRemoteAddress())
        if (const QString refused = window.startRemote(*at); !refused.isEmpty()) {
            app::Say(QStringLiteral("--remote: ") + refused);
            if (line.remote)
                return 1;
        }
    return QCoreApplication::exec();
}

// --view FILE: the analysis window alone, no port opened.
int runView(int argc, char* argv[], const app::CommandLine& line)
{
    QApplication application(argc, argv);
    app::InstallTranslation();
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane-scope"));
    const std::unique_ptr<analysis::AnalysisWindow> window =
        app::ViewRecording(line.view, dataDirectory(line), {}, [](const QString& said) { app::Say(said); });
    if (line.setup)
        window->applySetup(*line.setup);
    const auto remote = listenRemote(*window, line);
    if (line.remote && !remote)
        return 1;
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past the user's file-size limit must fail like a full disk, with
    // its message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication::setOrganizationName(QStringLiteral("korvane-scope"));
    QCoreApplication::setApplicationName(QStringLiteral("korvane-scope"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // The command line is read, and its help and errors given in the user's
    // language, before any window exists, so that they need no display. The
    // window gets an application object of its own.
    auto core = std::make_unique<QCoreApplication>(argc, argv);
    app::InstallTranslation();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::variant<app::CommandLine, app::Answer> read = app::ReadCommandLine(arguments);
    if (const app::Answer* answer = std::get_if<app::Answer>(&read)) {
        std::fputs(qPrintable(answer->text), answer->status == 0 ? stdout : stderr);
        return answer->status;
    }
    const app::CommandLine& line = std::get<app::CommandLine>(read);
    switch (line.mode) {
    case app::Mode::DumpControls: std::fputs(app::ControlsJson().constData(), stdout); return 0;
    case app::Mode::ListPorts: return listPorts(line);
    case app::Mode::Capture: return capture(line);
    case app::Mode::Window:
    case app::Mode::View: break;
    }
    // Without a display Qt would abort; say what is wrong instead.
    if (!haveDisplay()) {
        app::Say(
            QCoreApplication::translate("app",
                                        "there is no display to show the window on (neither DISPLAY nor "
                                        "WAYLAND_DISPLAY is set).\nkorvane-scope --capture N takes frames without a "
                                        "window; 'korvane-scope --help' lists the options."));
        return 1;
    }
    core.reset();
    return line.mode == app::Mode::View ? runView(argc, argv, line) : runWindow(argc, argv, line);
}
