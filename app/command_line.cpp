// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "app/build_config.h"
#include "app/capture.h"
#include "app/ports.h"
#include "app/say.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace app {
namespace {

// The modes each option is taken in. One that does nothing in a mode is
// refused there, not quietly ignored, save --data-dir: it names where this
// run's data files are, so every mode takes it (and those that read and
// write no data file leave it unused), and a script may pass it to every run.
struct OptionModes {
    const char* name;
    bool window, capture, listPorts, view, dumpControls;
};
constexpr OptionModes kOptionModes[] = {
    {"data-dir", true, true, true, true, true},      {"port", true, true, true, false, false},
    {"device-root", true, true, true, false, false}, {"reopen", true, true, false, false, false},
    {"record", true, false, false, false, false},    {"interval", false, true, false, false, false},
    {"output", false, true, false, true, false},     {"demo", true, true, false, false, false},
    {"analysis", true, false, false, false, false},  {"format", false, true, false, false, false},
    {"setup", true, true, false, true, false},       {"publish", true, true, false, false, false},
    {"subscribe", true, true, false, false, false},  {"remote", true, false, false, true, false},
    {"measure", false, true, false, true, false},
};
// What a watcher of a remote board has no use for: it opens no port.
constexpr const char* kNotWithSubscribe[] = {"port", "reopen", "demo", "interval", "record", "publish", "analysis"};
// The options that choose the mode; at most one.
constexpr const char* kModeOptions[] = {"capture", "list-ports", "dump-controls", "view"};

QString dashed(const char* name)
{
    return QStringLiteral("--") + QLatin1String(name);
}

Answer refuse(const QString& reason)
{
    return {kUsageError,
            SaidLine(reason) + QCoreApplication::translate("app", "Try 'korvane-scope --help' for more information.") +
                QLatin1Char('\n')};
}

QList<QCommandLineOption> windowOptions()
{
    return {
        {QStringLiteral("data-dir"),
         QCoreApplication::translate("app",
                                     "The directory of the data files for this run (default %1). Taken in every "
                                     "mode, so that one set of options serves every run: --capture, --list-ports "
                                     "and --dump-controls use no data file and leave it unused. Every other option "
                                     "given where it does nothing is refused.")
             .arg(QString::fromUtf8(kDefaultDataDir)),
         QStringLiteral("DIR")},
        {QStringLiteral("port"),
         QCoreApplication::translate(
             "app",
             "The device of COM4 or COM3 for this run (repeatable), e.g. --port COM4=/dev/ttyUSB0. Where a "
             "port leads: --port, else the environment variable ELEXS_COMn, else the device chosen in the "
             "window (right-click a port's box), else /dev/ttyS(n-1)."),
         QStringLiteral("COMn=DEVICE")},
        {QStringLiteral("list-ports"),
         QCoreApplication::translate("app",
                                     "List the serial devices there are, whether you may open each, "
                                     "and where COM4 and COM3 lead; then exit.")},
        {QStringLiteral("device-root"),
         QCoreApplication::translate("app", "Look for serial devices under DIR instead of / (for tests)."),
         QStringLiteral("DIR"), QString()},
        {
            QStringLiteral("reopen"),
            QCoreApplication::translate("app",
                                        "Reopen the open port's device by itself when it comes back after "
                                        "it went away (for this run; the ports' menu keeps the setting)."),
        },
        {QStringLiteral("record"),
         QCoreApplication::translate("app",
                                     "Append every acquired frame (Start and Auto) to FILE, a CSV table, "
                                     "from the start (the plot's menu stops it)."),
         QStringLiteral("FILE")},
        {QStringLiteral("setup"),
         QCoreApplication::translate("app",
                                     "The analysis window's trigger, calibration, spectrum and sample rate "
                                     "from FILE, an INI file with the sections [trigger], [calibration], "
                                     "[spectrum] and [display] (the README lists their keys). An unknown key or "
                                     "a wrong value is refused with its line. With --capture to a sigrok "
                                     "session: its rate and calibration. With --capture, or --measure and "
                                     "--view: its [limits] and [mask] judge every whole frame (exit status "
                                     "below)."),
         QStringLiteral("FILE")},
    };
}

QList<QCommandLineOption> captureOptions()
{
    const QString measurements = QString::fromStdString(analysis::ShortNamesText());
    return {
        {QStringLiteral("capture"),
         QCoreApplication::translate(
             "app",
             "Without a window (no display needed): open the port as at start, run N cycles exactly as "
             "\"Start\" does, write the frames as CSV and exit (exit status below)."),
         QStringLiteral("N")},
        {QStringLiteral("interval"),
         QCoreApplication::translate("app",
                                     "With --capture: start a cycle every MS milliseconds (500 is "
                                     "\"Auto\"; default: back to back)."),
         QStringLiteral("MS"), QStringLiteral("0")},
        {QStringLiteral("output"),
         QCoreApplication::translate("app",
                                     "With --capture: the CSV file to add the frames to (default: "
                                     "standard output), or with a name ending in .sr a sigrok session to "
                                     "write (replaced, written whole when the capture ends)."),
         QStringLiteral("FILE")},
        {QStringLiteral("measure"),
         QCoreApplication::translate(
             "app",
             "With --capture or --view (then no window): instead of the frames, write a CSV table of their "
             "measurements, a row a frame as it comes (time, frame, whole, then each of LIST, e.g. freq,vpp,duty, "
             "in the unit of --setup's calibration, s and Hz with its rate; a cell is empty where a frame has none), "
             "to --output FILE (added to when it holds the same table) or standard output. With a setup's "
             "[limits] or [mask], a column pass: 1, 0, or empty for a frame not whole. LIST is taken "
             "from: %1.")
             .arg(measurements),
         QStringLiteral("LIST")},
        {QStringLiteral("format"),
         QCoreApplication::translate("app", "With --capture: %1; default: by --output's name.")
             .arg(files::FormatChoices()),
         QStringLiteral("FORMAT")},
        {QStringLiteral("demo"),
         QCoreApplication::translate("app",
                                     "Try the scope without a board: starts the board simulator "
                                     "(board-sim) and points COM4 at it for this run (with --capture too).")},
        {QStringLiteral("analysis"),
         QCoreApplication::translate("app",
                                     "Open the analysis window (trigger, measurements, cursors, "
                                     "spectrum, history) beside the scope; F7 in the window.")},
        {QStringLiteral("view"),
         QCoreApplication::translate("app",
                                     "Show the frames of a recording (CSV) or a sigrok session (.sr) in the analysis "
                                     "window alone: no port is opened and the scope's window is not shown."),
         QStringLiteral("FILE")},
        {QStringLiteral("publish"),
         QCoreApplication::translate("app",
                                     "URL is mqtt://[user[:password]@]host[:port]/BASE. Also publish every "
                                     "acquired frame (JSON, QoS 1) to BASE/frame on an MQTT "
                                     "broker, and the board's presence to BASE/status (retained: online, and "
                                     "offline as the broker's last will); mqtts:// checks the broker's "
                                     "certificate against the system's."),
         QStringLiteral("URL")},
        {QStringLiteral("subscribe"),
         QCoreApplication::translate("app",
                                     "Watch a board from elsewhere: the analysis window fed by the frames "
                                     "published under BASE (+ and # choose among several boards), no port "
                                     "opened; with --capture, its frames written as a capture writes them."),
         QStringLiteral("URL")},
        {QStringLiteral("remote"),
         QCoreApplication::translate("app",
                                     "Let scripts drive the scope by SCPI over TCP at [ADDRESS:]PORT (a port "
                                     "alone: 127.0.0.1, this machine's programs only; 5025 is the usual port), "
                                     "with the window, --subscribe or --view; the manual page lists the commands. "
                                     "SCPI has no password: anyone who reaches an address other than loopback "
                                     "drives the scope."),
         QStringLiteral("[ADDRESS:]PORT")},
        {QStringLiteral("dump-controls"),
         QCoreApplication::translate("app", "Print the window's controls as JSON and exit.")},
    };
}

// After the options: what each exit status says (help2man makes it a part of the manual page).
QString exitStatusText()
{
    const QString text =
        QCoreApplication::translate("app",
                                    "Exit status:\n"
                                    "  0  done (--capture: every frame asked for, none of them missing samples)\n"
                                    "  %1  --capture: the file or standard output could not be written (the rows\n"
                                    "     before stay); the window: no display, or --demo's simulator did not start\n"
                                    "  %2  the command line is wrong (--view: the file cannot be read)\n"
                                    "  %3  --capture: no port opened (or --demo's simulator did not start), or\n"
                                    "     the MQTT broker refused the connection or could not be reached\n"
                                    "  %4  --capture: every frame written, and some of them not whole (samples\n"
                                    "     missing, or an answer out of step)\n"
                                    "  %5  --capture --publish: every frame written, and some of them never\n"
                                    "     reached the broker (dropped while it was away, or still unsent at the end)\n"
                                    "  %6  --capture, or --measure with --view: every frame written, and some\n"
                                    "     whole frame failed the --setup's [limits] or [mask]\n"
                                    "Of several that apply, the first of %1, %3, %5, %6, %4 is given.\n"
                                    "SIGINT or SIGTERM ends --capture after the cycle under way (at once between\n"
                                    "cycles), the file whole, and then the program by that signal (a shell shows\n"
                                    "130 or 143).\n");
    return text.arg(QString::number(kCaptureWritingFailed), QString::number(kUsageError),
                    QString::number(kCaptureNoPort), QString::number(kCaptureMissedSamples),
                    QString::number(kCaptureNotPublished), QString::number(kCaptureFailedLimits));
}

} // namespace

namespace {

const char* modeOption(Mode mode)
{
    return mode == Mode::Capture  ? "capture"
        : mode == Mode::ListPorts ? "list-ports"
        : mode == Mode::View      ? "view"
                                  : "dump-controls";
}

// The mode the options choose, or what is wrong.
std::variant<Mode, Answer> modeOf(const QCommandLineParser& parser)
{
    std::vector<const char*> given;
    for (const char* name : kModeOptions)
        if (parser.isSet(QLatin1String(name)))
            given.push_back(name);
    if (given.size() > 1)
        return refuse(
            QCoreApplication::translate("app", "%1 and %2 do not go together").arg(dashed(given[0]), dashed(given[1])));
    for (Mode mode : {Mode::Capture, Mode::ListPorts, Mode::DumpControls, Mode::View})
        if (!given.empty() && std::string(given[0]) == modeOption(mode))
            return mode;
    return Mode::Window;
}

// An option given where it does nothing, said.
std::optional<Answer> refuseUnused(const QCommandLineParser& parser, Mode mode)
{
    for (const OptionModes& row : kOptionModes) {
        const bool works = mode == Mode::Window ? row.window
            : mode == Mode::Capture             ? row.capture
            : mode == Mode::ListPorts           ? row.listPorts
            : mode == Mode::View                ? row.view
                                                : row.dumpControls;
        if (works || !parser.isSet(QLatin1String(row.name)))
            continue;
        if (mode == Mode::Window && std::string(row.name) == "measure")
            return refuse(QCoreApplication::translate("app", "--measure goes with --capture or --view"));
        if (mode == Mode::Window)
            return refuse(QCoreApplication::translate("app", "%1 goes with --capture").arg(dashed(row.name)));
        if (mode == Mode::Capture && std::string(row.name) == "record")
            return refuse(QCoreApplication::translate("app",
                                                      "--record is for the window; --capture writes its frames to "
                                                      "standard output, or to --output FILE"));
        return refuse(QCoreApplication::translate("app", "%1 does nothing with %2")
                          .arg(dashed(row.name), dashed(modeOption(mode))));
    }
    return std::nullopt;
}

// --port COM4=DEVICE and COM3=DEVICE, each at most once; with --demo, COM4 is its simulator.
std::optional<Answer> readPorts(const QCommandLineParser& parser, CommandLine& line)
{
    const QRegularExpression form(QStringLiteral("^COM([1-9][0-9]?)=(.+)$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& given : parser.values(QStringLiteral("port"))) {
        const QRegularExpressionMatch m = form.match(given);
        if (!m.hasMatch())
            return refuse(QCoreApplication::translate("app", "--port takes COMn=DEVICE, not '%1'").arg(given));
        const int port = m.captured(1).toInt();
        if (std::find(std::begin(kPorts), std::end(kPorts), port) == std::end(kPorts))
            return refuse(
                QCoreApplication::translate("app", "--port: the scope has COM4 and COM3 only, not '%1'").arg(given));
        if (std::any_of(line.ports.begin(), line.ports.end(), [port](const auto& p) { return p.first == port; }))
            return refuse(QCoreApplication::translate("app", "--port gives COM%1 twice").arg(QString::number(port)));
        if (line.demo && port == 4)
            return refuse(QCoreApplication::translate(
                "app", "--port COM4 does nothing with --demo, which makes the board simulator COM4"));
        line.ports.emplace_back(port, m.captured(2).toStdString());
    }
    return std::nullopt;
}

// --publish and --subscribe: each an MQTT address; a watcher opens no port.
std::optional<Answer> readBrokers(const QCommandLineParser& parser, CommandLine& line)
{
    for (const auto& [name, use] : {std::pair("publish", mqtt::Use::Publish), {"subscribe", mqtt::Use::Subscribe}}) {
        if (!parser.isSet(QLatin1String(name)))
            continue;
        const auto url = mqtt::ParseBrokerUrl(parser.value(QLatin1String(name)), use);
        if (const QString* wrong = std::get_if<QString>(&url))
            return refuse(dashed(name) + QLatin1String(": ") + *wrong);
        (use == mqtt::Use::Publish ? line.publish : line.subscribe) = std::get<mqtt::BrokerUrl>(url);
    }
    if (line.subscribe)
        for (const char* name : kNotWithSubscribe)
            if (parser.isSet(QLatin1String(name)))
                return refuse(QCoreApplication::translate("app", "%1 does nothing with %2")
                                  .arg(dashed(name), dashed("subscribe")));
    return std::nullopt;
}

// --setup FILE, taken whole or refused with the line that is wrong.
std::optional<Answer> readSetup(const QCommandLineParser& parser, CommandLine& line)
{
    if (!parser.isSet(QStringLiteral("setup")))
        return std::nullopt;
    const analysis::Translator translator = TextsTranslator();
    const auto read =
        analysis::ReadSetupFile(QFile::encodeName(parser.value(QStringLiteral("setup"))).toStdString(), translator);
    if (const auto* wrong = std::get_if<analysis::SetupError>(&read))
        return Answer{kUsageError, SaidLine(QString::fromStdString(wrong->text))};
    line.setup = std::get<analysis::Setup>(read);
    return std::nullopt;
}

// --remote [ADDRESS:]PORT.
std::optional<Answer> readRemote(const QCommandLineParser& parser, CommandLine& line)
{
    if (!parser.isSet(QStringLiteral("remote")))
        return std::nullopt;
    const analysis::Translator translator = TextsTranslator();
    const auto address = remote::ParseAddress(parser.value(QStringLiteral("remote")).toStdString(), translator);
    if (const auto* wrong = std::get_if<std::string>(&address))
        return refuse(dashed("remote") + QLatin1String(": ") + QString::fromStdString(*wrong));
    line.remote = std::get<remote::Address>(address);
    return std::nullopt;
}

std::optional<Answer> readCapture(const QCommandLineParser& parser, CommandLine& line)
{
    bool countOk = false, intervalOk = false;
    const QString count = parser.value(QStringLiteral("capture")), interval = parser.value(QStringLiteral("interval"));
    line.count = count.toLong(&countOk);
    line.intervalMs = interval.toInt(&intervalOk);
    if (!countOk || line.count < 1)
        return refuse(
            QCoreApplication::translate("app", "--capture takes a number of frames from 1, not '%1'").arg(count));
    if (!intervalOk || line.intervalMs < 0)
        return refuse(
            QCoreApplication::translate("app", "--interval takes milliseconds from 0, not '%1'").arg(interval));
    line.output = parser.value(QStringLiteral("output"));
    line.format = files::FormatOfName(line.output);
    if (parser.isSet(QStringLiteral("format"))) {
        const QString name = parser.value(QStringLiteral("format"));
        const std::optional<files::FrameFormat> named = files::FormatNamed(name);
        if (!named)
            return refuse(
                QCoreApplication::translate("app", "--format takes %1, not '%2'").arg(files::FormatNames(), name));
        line.format = *named;
    }
    if (const QString why = files::NeedsFileReason(line.format); !why.isEmpty() && line.output.isEmpty())
        return refuse(QCoreApplication::translate("app", "--format %1 needs --output FILE: %2")
                          .arg(QLatin1String(line.format->name), why));
    return std::nullopt;
}

// --measure LIST: the measurements of a table, each named once; what goes
// with the table and what does not.
std::optional<Answer> readMeasure(const QCommandLineParser& parser, CommandLine& line)
{
    if (!parser.isSet(QStringLiteral("measure"))) {
        if (line.mode == Mode::View && parser.isSet(QStringLiteral("output")))
            return refuse(QCoreApplication::translate("app", "--output goes with --view only with --measure"));
        return std::nullopt;
    }
    const analysis::QuantityList list =
        analysis::ReadQuantityList(parser.value(QStringLiteral("measure")).toStdString());
    if (list.unknown)
        return refuse(
            QCoreApplication::translate("app", "--measure: '%1' is no measurement; they are %2")
                .arg(QString::fromStdString(*list.unknown), QString::fromStdString(analysis::ShortNamesText())));
    if (list.twice)
        return refuse(
            QCoreApplication::translate("app", "--measure names '%1' twice").arg(QString::fromStdString(*list.twice)));
    for (const char* name : {"format", "remote"})
        if (parser.isSet(QLatin1String(name)))
            return refuse(
                QCoreApplication::translate("app", "%1 does nothing with %2").arg(dashed(name), dashed("measure")));
    // The table is CSV whatever the name: one that says otherwise would be a file not of its kind.
    if (const QString output = parser.value(QStringLiteral("output"));
        !output.isEmpty() && files::FormatOfName(output) != files::FrameFormat::Csv)
        return refuse(QCoreApplication::translate("app",
                                                  "--measure writes a CSV table, and --output %1 names another "
                                                  "kind of file")
                          .arg(output));
    line.measure = list.quantities;
    return std::nullopt;
}

// The options of a parsed command line, checked.
std::variant<CommandLine, Answer> checked(const QCommandLineParser& parser)
{
    const std::variant<Mode, Answer> mode = modeOf(parser);
    if (const Answer* wrong = std::get_if<Answer>(&mode))
        return *wrong;
    CommandLine line;
    line.mode = std::get<Mode>(mode);
    if (std::optional<Answer> wrong = refuseUnused(parser, line.mode))
        return *wrong;
    line.demo = parser.isSet(QStringLiteral("demo"));
    line.reopen = parser.isSet(QStringLiteral("reopen"));
    line.analysis = parser.isSet(QStringLiteral("analysis"));
    if (parser.isSet(QStringLiteral("data-dir")))
        line.dataDir = parser.value(QStringLiteral("data-dir"));
    if (parser.isSet(QStringLiteral("record")))
        line.record = parser.value(QStringLiteral("record"));
    line.deviceRoot = parser.value(QStringLiteral("device-root")).toStdString();
    if (std::optional<Answer> wrong = readPorts(parser, line))
        return *wrong;
    if (std::optional<Answer> wrong = readBrokers(parser, line))
        return *wrong;
    if (std::optional<Answer> wrong = readSetup(parser, line))
        return *wrong;
    if (std::optional<Answer> wrong = readRemote(parser, line))
        return *wrong;
    if (std::optional<Answer> wrong = readMeasure(parser, line))
        return *wrong;
    if (line.mode == Mode::Capture)
        if (std::optional<Answer> wrong = readCapture(parser, line))
            return *wrong;
    if (line.mode == Mode::View)
        line.output = parser.value(QStringLiteral("output"));
    if (line.mode == Mode::View) {
        // Said before any window opens: a name typed wrong is a wrong command line.
        line.view = parser.value(QStringLiteral("view"));
        const QFileInfo file(line.view);
        if (!file.isFile() || !file.isReadable())
            return refuse(QCoreApplication::translate("app", "--view: cannot read '%1'").arg(line.view));
    }
    return line;
}

} // namespace

analysis::Translator TextsTranslator()
{
    return analysis::Translator(
        [](const char* context, const char* text) { return QCoreApplication::translate(context, text).toStdString(); });
}

std::variant<CommandLine, Answer> ReadCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("app", "Korvane Scope: a one-channel oscilloscope with a spectrum view."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(windowOptions());
    parser.addOptions(captureOptions());
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(
            QCoreApplication::translate("app", "unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(QStringLiteral("version")))
        return Answer{0,
                      QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                          QLatin1Char('\n')};
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return Answer{0, parser.helpText() + QLatin1Char('\n') + exitStatusText()};
    return checked(parser);
}

} // namespace app
