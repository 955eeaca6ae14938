// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line: every option given does something, or the run is refused
// with the reason; what is accepted is read as given.

#include "app/capture.h"
#include "app/command_line.h"
#include "tests/support/capture_program.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::variant<app::CommandLine, app::Answer> read(const std::vector<std::string>& args)
{
    QStringList arguments{QStringLiteral("korvane-scope")};
    for (const std::string& a : args)
        arguments << QString::fromStdString(a);
    return app::ReadCommandLine(arguments);
}

TEST(CommandLine, OptionsThatCannotWorkAreRefusedWithTheReason)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {"--capture with --record", {"--capture", "1", "--record", "F"}, "--record is for the window"},
        {"--capture with --analysis", {"--capture", "1", "--analysis"}, "--analysis does nothing with --capture"},
        {"--list-ports with --setup", {"--list-ports", "--setup", "s.ini"}, "--setup does nothing with --list-ports"},
        {"--list-ports with --reopen", {"--list-ports", "--reopen"}, "--reopen does nothing with --list-ports"},
        {"--list-ports with --demo", {"--list-ports", "--demo"}, "--demo does nothing with --list-ports"},
        {"--list-ports with --capture", {"--capture", "2", "--list-ports"}, "--capture and --list-ports do not go"},
        {"--dump-controls with --port", {"--dump-controls", "--port", "COM4=/dev/x"}, "--port does nothing with"},
        {"--interval without --capture", {"--interval", "500"}, "--interval goes with --capture"},
        {"--output without --capture", {"--output", "f.csv"}, "--output goes with --capture"},
        {"a port the scope does not have", {"--port", "COM5=/dev/ttyUSB0"}, "COM4 and COM3 only, not 'COM5="},
        {"COM1", {"--capture", "1", "--port", "COM1=/dev/ttyS0"}, "COM4 and COM3 only, not 'COM1="},
        {"a port given twice", {"--port", "COM4=/dev/a", "--port", "com4=/dev/b"}, "--port gives COM4 twice"},
        {"--demo with COM4", {"--demo", "--capture", "1", "--port", "COM4=/dev/a"}, "--port COM4 does nothing with"},
        {"--port without a device", {"--port", "X"}, "--port takes COMn=DEVICE, not 'X'"},
        {"no frames", {"--capture", "0"}, "--capture takes a number of frames from 1, not '0'"},
        {"a negative interval", {"--capture", "1", "--interval", "-5"}, "--interval takes milliseconds from 0"},
        {"an argument", {"--capture", "1", "frames.csv"}, "unexpected argument 'frames.csv'"},
        {"an unknown option", {"--fast"}, "fast"},
        {"--format without --capture", {"--format", "sr"}, "--format goes with --capture"},
        {"a format there is not", {"--capture", "1", "--format", "vcd"}, "--format takes csv or sr, not 'vcd'"},
        {"a session to standard output", {"--capture", "1", "--format", "sr"}, "--format sr needs --output FILE"},
        {"--view of a file that is not there",
         {"--view", "/nonexistent/frames.csv"},
         "--view: cannot read '/nonexistent/frames.csv'"},
        {"--view of a folder", {"--view", "/"}, "--view: cannot read '/'"},
        {"--view with a port", {"--view", "/", "--port", "COM4=/dev/a"}, "--port does nothing with --view"},
        {"--view with --capture", {"--capture", "1", "--view", "/"}, "--capture and --view do not go"},
        {"--remote with --capture", {"--capture", "1", "--remote", "5025"}, "--remote does nothing with --capture"},
        {"--remote past the ports", {"--remote", "70000"}, "--remote: "},
        {"--remote at no address", {"--remote", "nowhere:5025"}, "--remote: "},
        {"--measure alone", {"--measure", "freq"}, "--measure goes with --capture or --view"},
        {"--measure of a name it does not know",
         {"--capture", "1", "--measure", "freq,volts"},
         "--measure: 'volts' is no measurement; they are min, max, mean, vpp, rms, acrms, period, freq, duty"},
        {"--measure of an empty name", {"--view", "/", "--measure", "freq,"}, "--measure: '' is no measurement"},
        {"--measure naming one twice", {"--capture", "1", "--measure", "vpp,freq,vpp"}, "--measure names 'vpp' twice"},
        {"--measure to a session's name",
         {"--capture", "1", "--measure", "vpp", "--output", "m.sr"},
         "--measure writes a CSV table, and --output m.sr names another kind of file"},
        {"--measure with --format",
         {"--capture", "1", "--measure", "vpp", "--format", "sr"},
         "--format does nothing with --measure"},
        {"--measure --view with --remote",
         {"--view", "/", "--measure", "vpp", "--remote", "5025"},
         "--remote does nothing with --measure"},
        {"--measure with --list-ports",
         {"--list-ports", "--measure", "vpp"},
         "--measure does nothing with --list-ports"},
        {"--view to --output without --measure",
         {"--view", "/", "--output", "m.csv"},
         "--output goes with --view only with --measure"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto answer = read(row.args);
        ASSERT_TRUE(std::holds_alternative<app::Answer>(answer)) << "accepted";
        const app::Answer& a = std::get<app::Answer>(answer);
        EXPECT_EQ(a.status, app::kUsageError);
        EXPECT_TRUE(a.text.startsWith(QStringLiteral("korvane-scope: "))) << a.text.toStdString();
        EXPECT_TRUE(a.text.contains(QString::fromUtf8(row.says))) << a.text.toStdString();
        EXPECT_TRUE(a.text.endsWith(QStringLiteral("Try 'korvane-scope --help' for more information.\n")));
    }
}

// --measure's names, in the order given, with a capture or a recording.
TEST(CommandLine, MeasurementsAreTakenInTheOrderGiven)
{
    using analysis::Quantity;
    const auto capture = read({"--capture", "2", "--measure", "duty,freq,acrms", "--output", "m.csv"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(capture));
    EXPECT_EQ(std::get<app::CommandLine>(capture).measure,
              (std::vector<Quantity>{Quantity::DutyCycle, Quantity::Frequency, Quantity::AcRms}));
    const QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("r.csv"));
    std::ofstream(recording.toStdString()) << "x";
    const auto view = read({"--view", recording.toStdString(), "--measure",
                            "min,max,mean,vpp,rms,acrms,period,freq,"
                            "duty",
                            "--output", "m.csv"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(view));
    EXPECT_EQ(std::get<app::CommandLine>(view).measure.size(), analysis::kQuantities) << "every one by its name";
    EXPECT_EQ(std::get<app::CommandLine>(view).output, QStringLiteral("m.csv"));
}

// A port alone listens on loopback; another address only where it is given.
TEST(CommandLine, RemoteControlListensWhereItIsTold)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        remote::Address at;
    } rows[] = {
        {"a port alone: loopback", {"--remote", "5025"}, {"127.0.0.1", 5025}},
        {"an address given", {"--remote", "0.0.0.0:6000"}, {"0.0.0.0", 6000}},
        {"with --subscribe", {"--subscribe", "mqtt://127.0.0.1/lab", "--remote", "5025"}, {"127.0.0.1", 5025}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read_ = read(row.args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read_)) << std::get<app::Answer>(read_).text.toStdString();
        EXPECT_EQ(std::get<app::CommandLine>(read_).remote, std::optional(row.at));
    }
    EXPECT_EQ(std::get<app::CommandLine>(read({"--demo"})).remote, std::nullopt) << "off unless asked for";
}

TEST(CommandLine, WhatIsAcceptedIsReadAsGiven)
{
    using Ports = std::vector<std::pair<int, std::string>>;
    const struct {
        const char* name;
        std::vector<std::string> args;
        app::Mode mode;
        Ports ports;
        long count;
        int intervalMs;
        bool demo, reopen;
    } rows[] = {
        {"capture from the demo, reopening",
         {"--capture", "3", "--demo", "--reopen", "--interval", "500", "--output", "f.csv"},
         app::Mode::Capture,
         {},
         3,
         500,
         true,
         true},
        {"capture with both ports",
         {"--port", "COM3=/dev/ttyUSB1", "--port", "com4=/dev/ttyUSB0", "--capture", "1200"},
         app::Mode::Capture,
         {{3, "/dev/ttyUSB1"}, {4, "/dev/ttyUSB0"}},
         1200,
         0,
         false,
         false},
        {"ports listed",
         {"--list-ports", "--port", "COM4=/dev/x"},
         app::Mode::ListPorts,
         {{4, "/dev/x"}},
         0,
         0,
         false,
         false},
        {"the window with the demo and COM3",
         {"--demo", "--port", "COM3=/dev/y", "--analysis", "--record", "r.csv"},
         app::Mode::Window,
         {{3, "/dev/y"}},
         0,
         0,
         true,
         false},
        {"the controls", {"--dump-controls"}, app::Mode::DumpControls, {}, 0, 0, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read_ = read(row.args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read_)) << std::get<app::Answer>(read_).text.toStdString();
        const app::CommandLine& line = std::get<app::CommandLine>(read_);
        EXPECT_EQ(line.mode, row.mode);
        EXPECT_EQ(line.ports, row.ports);
        EXPECT_EQ(line.count, row.count);
        EXPECT_EQ(line.intervalMs, row.intervalMs);
        EXPECT_EQ(line.demo, row.demo);
        EXPECT_EQ(line.reopen, row.reopen);
    }
}

// --data-dir names this run's data folder: every mode takes it, so a script
// may give the same options to every run, and the help says so. Any other
// option stays refused where it does nothing (the table above).
TEST(CommandLine, TheDataFolderIsTakenInEveryMode)
{
    QTemporaryDir dir;
    const std::string recording = dir.filePath(QStringLiteral("frames.csv")).toStdString();
    std::ofstream(recording) << "";
    const struct {
        const char* name;
        std::vector<std::string> args;
        app::Mode mode;
    } rows[] = {
        {"the window", {}, app::Mode::Window},
        {"a capture", {"--capture", "2", "--output", "f.sr"}, app::Mode::Capture},
        {"a capture of a board elsewhere", {"--capture", "2", "--subscribe", "mqtt://h/lab"}, app::Mode::Capture},
        {"a watcher", {"--subscribe", "mqtt://h/lab"}, app::Mode::Window},
        {"the ports listed", {"--list-ports"}, app::Mode::ListPorts},
        {"the controls printed", {"--dump-controls"}, app::Mode::DumpControls},
        {"a recording viewed", {"--view", recording}, app::Mode::View},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"--data-dir", "/srv/lab data"});
        const auto read_ = read(args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read_)) << std::get<app::Answer>(read_).text.toStdString();
        const app::CommandLine& line = std::get<app::CommandLine>(read_);
        EXPECT_EQ(line.mode, row.mode);
        EXPECT_EQ(line.dataDir, std::optional<QString>(QStringLiteral("/srv/lab data")));
    }
    const auto help = read({"--help"});
    ASSERT_TRUE(std::holds_alternative<app::Answer>(help));
    const QString text = std::get<app::Answer>(help).text.simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Taken in every mode"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Every other option given where it does nothing is refused")));
}

// The file's kind: --format when given, else the name's ending (in any case).
TEST(CommandLine, CaptureFormatIsGivenOrTakenFromTheName)
{
    using files::FrameFormat;
    const struct {
        const char* name;
        std::vector<std::string> args;
        FrameFormat format;
    } rows[] = {
        {"standard output", {"--capture", "1"}, FrameFormat::Csv},
        {"a .csv file", {"--capture", "1", "--output", "f.csv"}, FrameFormat::Csv},
        {"a .sr file", {"--capture", "1", "--output", "f.sr"}, FrameFormat::Session},
        {"a .SR file", {"--capture", "1", "--output", "F.SR"}, FrameFormat::Session},
        {"a name ending in sr but not .sr", {"--capture", "1", "--output", "fsr"}, FrameFormat::Csv},
        {"sr asked for another name", {"--capture", "1", "--output", "f.zip", "--format", "sr"}, FrameFormat::Session},
        {"csv asked for a .sr name", {"--capture", "1", "--output", "f.sr", "--format", "csv"}, FrameFormat::Csv},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read_ = read(row.args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read_)) << std::get<app::Answer>(read_).text.toStdString();
        EXPECT_EQ(std::get<app::CommandLine>(read_).format, row.format);
    }
}

// The help (and so the manual page help2man makes of it) says what each exit status means.
TEST(CommandLine, HelpListsEveryExitStatus)
{
    const auto answer = read({"--help"});
    ASSERT_TRUE(std::holds_alternative<app::Answer>(answer));
    const app::Answer& help = std::get<app::Answer>(answer);
    EXPECT_EQ(help.status, 0);
    const QString after = help.text.section(QStringLiteral("Exit status:\n"), 1);
    ASSERT_FALSE(after.isEmpty()) << help.text.toStdString();
    for (int status : {0, app::kCaptureWritingFailed, app::kUsageError, app::kCaptureNoPort, app::kCaptureMissedSamples,
                       app::kCaptureNotPublished, app::kCaptureFailedLimits})
        EXPECT_TRUE(after.contains(QStringLiteral("\n  %1  ").arg(status)) ||
                    after.startsWith(QStringLiteral("  %1  ").arg(status)))
            << status;
    EXPECT_TRUE(after.contains(QStringLiteral("SIGTERM")));
}

// --setup FILE is read at once: taken whole for the window, or refused with
// the file's line that is wrong, as the program says its lines, and exit status 2.
TEST(CommandLine, ASetupIsTakenWholeOrRefusedWithItsLine)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const auto file = [&base](const char* name, const char* text) {
        std::ofstream(base + "/" + name) << text;
        return base + "/" + name;
    };
    const struct {
        const char* name;
        std::string path;
        std::string says; // empty: taken
    } rows[] = {
        {"a good one", file("good.ini", "[trigger]\nmode=normal\n[display]\nrate=1000\n"), ""},
        {"a key there is not", file("later.ini", "[display]\nrate=1000\nzoom=4\n"),
         "/later.ini:3: unknown key 'zoom' in [display]"},
        {"an average past the most", file("average.ini", "[display]\naverage=300\n"),
         "/average.ini:2: average must be from 0 to 256, not 300"},
        {"a value that is no number", file("nan.ini", "[calibration]\ngain=nan\n"),
         "/nan.ini:2: gain takes a number, not 'nan'"},
        {"no such file", base + "/none.ini", "/none.ini: could not read it: No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto answer = read({"--setup", row.path, "--analysis"});
        if (row.says.empty()) {
            ASSERT_TRUE(std::holds_alternative<app::CommandLine>(answer));
            const app::CommandLine& line = std::get<app::CommandLine>(answer);
            ASSERT_TRUE(line.setup.has_value());
            analysis::Setup expected;
            expected.trigger.mode = analysis::TriggerMode::Normal;
            expected.rateHz = 1000;
            EXPECT_EQ(*line.setup, expected);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<app::Answer>(answer)) << "taken";
        EXPECT_EQ(std::get<app::Answer>(answer).status, app::kUsageError);
        EXPECT_EQ(std::get<app::Answer>(answer).text.toStdString(), "korvane-scope: " + base + row.says + "\n");
    }
    const auto without = read({"--analysis"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(without));
    EXPECT_FALSE(std::get<app::CommandLine>(without).setup.has_value());

    // The program itself, as a person starts it: the line on standard error, exit status 2, no window.
    const std::string errors = base + "/errors.txt";
    Program scope({"--setup", rows[1].path}, errors);
    EXPECT_EQ(scope.exitCode(), app::kUsageError);
    EXPECT_EQ(textOf(errors), "korvane-scope: " + rows[1].path + ":3: unknown key 'zoom' in [display]\n");
}

} // namespace
