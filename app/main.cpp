// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/session_options.h"
#include "analysis/qt/window.h"
#include "app/build_config.h"
#include "app/capture.h"
#include "app/command_line.h"
#include "app/controls.h"
#include "app/demo.h"
#include "app/measuring.h"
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
#include <QFile>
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

// What a run without a window measures and judges by; false, said, when the
// reference of the setup's mask cannot be read.
bool measureRequest(const app::CommandLine& line, const analysis::Setup& setup, app::MeasureRequest& request)
{
    request.quantities = line.measure;
    request.setup = setup;
    const auto reference = app::MaskReference(setup);
    if (const QString* wrong = std::get_if<QString>(&reference)) {
        app::Say(QStringLiteral("--setup: ") + *wrong);
        return false;
    }
    request.reference = std::get<std::vector<std::int16_t>>(reference);
    return true;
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
                                {},
                                {}};
    if (line.setup)
        request.session = analysis::SessionOptionsFor(line.setup->calibration, line.setup->rateHz);
    if (!measureRequest(line, line.setup.value_or(analysis::Setup{}), request.measure))
        return app::kUsageError;
    return app::ExitAfterCapture(app::RunCapture(request));
}

// --measure --view FILE: the recording into a table, no window. The setup is
// --setup's, else the one beside the recording (FILE.setup.ini), as the
// window would put it in force.
int measureRecording(const app::CommandLine& line)
{
    analysis::Setup setup = line.setup.value_or(analysis::Setup{});
    if (const QString beside = line.view + QStringLiteral(".setup.ini"); !line.setup && QFileInfo(beside).isFile()) {
        const auto read = analysis::ReadSetupFile(QFile::encodeName(beside).toStdString(), app::TextsTranslator());
        if (const auto* wrong = std::get_if<analysis::SetupError>(&read)) {
            app::Say(QString::fromStdString(wrong->text));
            return app::kUsageError;
        }
        setup = std::get<analysis::Setup>(read);
        app::Say(QCoreApplication::translate("app", "the setup beside the recording is in force: %1").arg(beside));
    }
    app::MeasureRequest request;
    if (!measureRequest(line, setup, request))
        return app::kUsageError;
    return app::MeasureRecording(line.view, request, line.output);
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
    const std::unique_ptr<analysis::AnalysisWindow> window = app::ViewRecording(
        line.view, dataDirectory(line), {}, [](const QString& said) { app::Say(said); }, line.setup);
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
    case app::Mode::View:
        if (!line.measure.empty())
            return measureRecording(line);
        break;
    case app::Mode::Window: break;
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
