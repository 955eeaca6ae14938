#include "app/build_config.h"
#include "app/controls.h"
#include "app/scope_window.h"
#include "link/serial_board.h"

#include <QApplication>
#include <QCommandLineParser>

#include <csignal>
#include <cstdio>

namespace {

int usageError(const QString& reason)
{
    std::fprintf(stderr, "korvane-scope: %s\nTry 'korvane-scope --help' for more information.\n", qPrintable(reason));
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past the user's file-size limit must fail like a full disk, with
    // its message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication::setApplicationName(QStringLiteral("korvane-scope"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvane Scope: a one-channel oscilloscope with a spectrum view."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The directory of the data files for this run (default %1).")
                                         .arg(QString::fromUtf8(kDefaultDataDir)),
                                     QStringLiteral("DIR"));
    const QCommandLineOption dumpControls(QStringLiteral("dump-controls"),
                                          QStringLiteral("Print the window's controls as JSON and exit."));
    parser.addOption(dataDir);
    parser.addOption(dumpControls);

    // The command line is read before any window exists, so that usage, help
    // and the other answers need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")) ||
        parser.isSet(QStringLiteral("help-all"))) {
        QCoreApplication core(argc, argv);
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
        parser.showHelp(0);
    }
    if (parser.isSet(dumpControls)) {
        std::fputs(app::ControlsJson().constData(), stdout);
        return 0;
    }

    QApplication application(argc, argv);
    boardlink::SerialBoard board;
    app::ScopeWindow window(board, parser.isSet(dataDir) ? parser.value(dataDir) : QString::fromUtf8(kDefaultDataDir));
    window.load();
    window.show();
    return QCoreApplication::exec();
}
