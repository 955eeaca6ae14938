// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/build_config.h"
#include "app/capture.h"
#include "app/controls.h"
#include "app/demo.h"
#include "app/ports.h"
#include "app/scope_window.h"
#include "app/translation.h"
#include "link/serial_board.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// The build's data directory; "~/..." is in the home of whoever runs the program.
QString defaultDataDir()
{
    const QString dir = QString::fromUtf8(kDefaultDataDir);
    return dir.startsWith(QLatin1String("~/")) ? QDir::homePath() + dir.mid(1) : dir;
}

int usageError(const QString& reason)
{
    std::fprintf(stderr, "korvane-scope: %s\n%s\n", qPrintable(reason),
                 qPrintable(QCoreApplication::translate("app", "Try 'korvane-scope --help' for more information.")));
    return 2;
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
    // window gets an application object of its own below.
    auto core = std::make_unique<QCoreApplication>(argc, argv);
    app::InstallTranslation();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("app", "Korvane Scope: a one-channel oscilloscope with a spectrum view."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QCoreApplication::translate("app", "The directory of the data files for this run (default %1).")
            .arg(QString::fromUtf8(kDefaultDataDir)),
        QStringLiteral("DIR"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QCoreApplication::translate(
            "app",
            "The device of COMn for this run (repeatable), e.g. --port COM4=/dev/ttyUSB0. Where a port "
            "leads: --port, else the environment variable ELEXS_COMn, else the device chosen in the "
            "window (right-click a port's box), else /dev/ttyS(n-1)."),
        QStringLiteral("COMn=DEVICE"));
    const QCommandLineOption listPorts(
        QStringLiteral("list-ports"),
        QCoreApplication::translate("app",
                                    "List the serial devices there are, whether you may open each, "
                                    "and where COM4 and COM3 lead; then exit."));
    const QCommandLineOption deviceRoot(
        QStringLiteral("device-root"),
        QCoreApplication::translate("app", "Look for serial devices under DIR instead of / (for tests)."),
        QStringLiteral("DIR"), QString());
    const QCommandLineOption reopen(
        QStringLiteral("reopen"),
        QCoreApplication::translate("app",
                                    "Reopen the open port's device by itself when it comes back after "
                                    "it went away (for this run; the ports' menu keeps the setting)."));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QCoreApplication::translate("app",
                                    "Append every acquired frame (Start and Auto) to FILE, a CSV table, "
                                    "from the start (the plot's menu stops it)."),
        QStringLiteral("FILE"));
    const QCommandLineOption capture(
        QStringLiteral("capture"),
        QCoreApplication::translate(
            "app",
            "Without a window (no display needed): open the port as at start, run N cycles exactly as "
            "\"Start\" does, write the frames as CSV and exit. Exit status 3 when no port opens."),
        QStringLiteral("N"));
    const QCommandLineOption interval(
        QStringLiteral("interval"),
        QCoreApplication::translate("app",
                                    "With --capture: start a cycle every MS milliseconds (500 is "
                                    "\"Auto\"; default: back to back)."),
        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption output(
        QStringLiteral("output"),
        QCoreApplication::translate("app",
                                    "With --capture: the CSV file to add the frames to (default: "
                                    "standard output)."),
        QStringLiteral("FILE"));
    const QCommandLineOption analysisOption(
        QStringLiteral("analysis"),
        QCoreApplication::translate("app",
                                    "Open the analysis window (trigger, measurements, cursors, "
                                    "spectrum, history) beside the scope; F7 in the window."));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QCoreApplication::translate("app",
                                    "Try the scope without a board: starts the board simulator "
                                    "(board-sim) and points COM4 at it for this run."));
    const QCommandLineOption dumpControls(
        QStringLiteral("dump-controls"),
        QCoreApplication::translate("app", "Print the window's controls as JSON and exit."));
    parser.addOption(dataDir);
    parser.addOption(port);
    parser.addOption(listPorts);
    parser.addOption(deviceRoot);
    parser.addOption(reopen);
    parser.addOption(record);
    parser.addOption(capture);
    parser.addOption(interval);
    parser.addOption(output);
    parser.addOption(demo);
    parser.addOption(analysisOption);
    parser.addOption(dumpControls);

    // The command line is read before any window exists, so that usage, help
    // and the other answers need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QCoreApplication::translate("app", "unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")) ||
        parser.isSet(QStringLiteral("help-all"))) {
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
        parser.showHelp(0);
    }
    if (parser.isSet(dumpControls)) {
        std::fputs(app::ControlsJson().constData(), stdout);
        return 0;
    }

    boardlink::PortMap map;
    app::LoadStoredChoices(map);
    for (const QString& given : parser.values(port)) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^COM([1-9][0-9]?)=(.+)$"), QRegularExpression::CaseInsensitiveOption)
                .match(given);
        if (!m.hasMatch())
            return usageError(QCoreApplication::translate("app", "--port takes COMn=DEVICE, not '%1'").arg(given));
        map.setCommandLine(m.captured(1).toInt(), m.captured(2).toStdString());
    }
    const std::string root = parser.value(deviceRoot).toStdString();
    if (parser.isSet(listPorts)) {
        std::vector<std::pair<int, boardlink::Mapping>> ports;
        for (int n : app::kPorts)
            ports.emplace_back(n, map.resolve(n));
        std::fputs(app::ListPortsText(boardlink::ListSerialDevices(root), ports).toLocal8Bit().constData(), stdout);
        return 0;
    }

    if (parser.isSet(capture)) {
        bool countOk = false, intervalOk = false;
        const long count = parser.value(capture).toLong(&countOk);
        const int every = parser.value(interval).toInt(&intervalOk);
        if (!countOk || count < 1)
            return usageError(QCoreApplication::translate("app", "--capture takes a number of frames from 1, not '%1'")
                                  .arg(parser.value(capture)));
        if (!intervalOk || every < 0)
            return usageError(QCoreApplication::translate("app", "--interval takes milliseconds from 0, not '%1'")
                                  .arg(parser.value(interval)));
        return app::RunCapture(map, root, count, every, parser.value(output));
    }
    if (parser.isSet(interval) || parser.isSet(output))
        return usageError(QCoreApplication::translate("app", "--interval and --output go with --capture"));

    // Without a display Qt would abort; say what is wrong instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "korvane-scope: %s\n",
                     qPrintable(QCoreApplication::translate(
                         "app",
                         "there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                         "set).\nkorvane-scope --capture N takes frames without a window; 'korvane-scope "
                         "--help' lists the options.")));
        return 1;
    }

    core.reset();
    QApplication application(argc, argv);
    app::InstallTranslation();
    std::unique_ptr<QProcess> simulator;
    if (parser.isSet(demo)) {
        simulator = app::StartDemoBoard();
        if (!simulator)
            return 1;
        map.setCommandLine(4, simulator->property("device").toString().toStdString());
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane-scope"));
    boardlink::SerialBoard board;
    board.setPortMap(map);
    board.setDeviceRoot(root);
    board.setLog([](const std::string& line) { std::fprintf(stderr, "korvane-scope: %s\n", line.c_str()); });
    // The built-in default in the user's home is made on the first run; a
    // directory given on purpose (--data-dir, an absolute SCOPE_DATA_DIR) is
    // never made: a typing error must not scatter data files.
    const bool homeDefault =
        !parser.isSet(dataDir) && QString::fromUtf8(kDefaultDataDir).startsWith(QLatin1String("~/"));
    const QString dataPath = parser.isSet(dataDir) ? parser.value(dataDir) : defaultDataDir();
    if (homeDefault && !QFileInfo::exists(dataPath)) {
        const QString said = QDir().mkpath(dataPath)
            ? QCoreApplication::translate("app", "made the data directory %1").arg(dataPath)
            : QCoreApplication::translate("app", "could not make the data directory %1").arg(dataPath);
        std::fprintf(stderr, "korvane-scope: %s\n", qPrintable(said));
    }
    app::ScopeWindow window(board, dataPath);
    window.setPortChoices({[root] { return boardlink::ListSerialDevices(root); },
                           [&board](int n, const std::string& device) {
                               app::StoreChoice(n, QString::fromStdString(device));
                               boardlink::PortMap updated = board.portMap();
                               updated.setStored(n, device);
                               board.setPortMap(updated);
                           }});
    window.setReopen(parser.isSet(reopen) || app::StoredReopen());
    window.load();
    if (parser.isSet(record))
        window.startRecording(parser.value(record));
    window.show();
    if (parser.isSet(analysisOption))
        window.showAnalysis();
    return QCoreApplication::exec();
}
