#include "build_config.h"
#include "scope_window.h"
#include "serial_board.h"

#include <QApplication>
#include <QCommandLineParser>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    // A write past the user's file-size limit must fail like a full disk, with
    // its message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvane-scope"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvane Scope: a one-channel oscilloscope with a spectrum view."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The directory of the data files for this run (default %1).")
                                         .arg(QString::fromUtf8(kDefaultDataDir)),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "korvane-scope: %s\nTry 'korvane-scope --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "korvane-scope: unexpected argument '%s'\nTry 'korvane-scope --help'.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }

    boardlink::SerialBoard board;
    ScopeWindow window(board, parser.isSet(dataDir) ? parser.value(dataDir) : QString::fromUtf8(kDefaultDataDir));
    window.load();
    window.show();
    return app.exec();
}
