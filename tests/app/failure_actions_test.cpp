// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a failing frame sets off: each action chosen once a failing frame,
// none for a frame that passed or was not tested; the frame saved whole and
// read back; the command told of it; the alarm as a broker's reader gets it.

#include "analysis/qt/settings_file.h"
#include "app/failure_actions.h"
#include "app/publishing.h"
#include "files/recording_reader.h"
#include "files/settings.h"
#include "mqtt/frame_json.h"
#include "tests/support/broker.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace std::chrono_literals;

values::Frame Failing(long number)
{
    values::Frame f;
    for (std::size_t i = 0; i < f.samples.size(); ++i)
        f.samples[i] = static_cast<std::int16_t>((i * 7 + static_cast<std::size_t>(number)) % 256);
    f.number = number;
    f.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1799032502412LL + number));
    return f;
}

analysis::Verdict FrequencyTooHigh()
{
    analysis::Failure failure;
    failure.quantity = analysis::Quantity::Frequency;
    failure.bounds.high = 1005;
    failure.value = 1012.3;
    return {true, {failure}};
}

analysis::Setup WithRate()
{
    analysis::Setup setup;
    setup.rateHz = 10000;
    return setup;
}

// What the window would see: beeps, stops, lines said, alarms.
struct Seen {
    int beeps = 0;
    std::vector<long> stopped;
    QStringList said;
    QStringList logged;
    std::vector<QByteArray> alarms;
};

struct Rig {
    explicit Rig(const analysis::FailureChoices& choices, bool publishing = true)
        : actions(nullptr, 200ms)
    {
        app::FailureActions::Hooks hooks;
        hooks.beep = [this] { ++seen.beeps; };
        hooks.stopAuto = [this](const values::Frame& f) { seen.stopped.push_back(f.number); };
        hooks.say = [this](const QString& line) { seen.said << line; };
        hooks.log = [this](const QString& line) { seen.logged << line; };
        hooks.publishAlarm = [this, publishing](const QByteArray& alarm) {
            if (publishing)
                seen.alarms.push_back(alarm);
            return publishing;
        };
        actions.setHooks(std::move(hooks));
        actions.setDataFolder(dir.path());
        actions.setSetup(WithRate);
        actions.setChoices(choices);
    }
    std::string script(const std::string& body) const
    {
        const QString path = dir.filePath(QStringLiteral("on-failure.sh"));
        std::ofstream(path.toStdString()) << "#!/bin/sh\n" << body;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return "'" + path.toStdString() + "'";
    }
    QStringList saved() const { return QDir(dir.path()).entryList({QStringLiteral("fail-*")}, QDir::Files); }
    std::string text(const char* name) const
    {
        std::ifstream in(dir.filePath(QLatin1String(name)).toStdString());
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The command's run for `frame` has ended.
    bool ended(long frame)
    {
        bool done = false;
        const auto c = QObject::connect(&actions, &app::FailureActions::commandEnded,
                                        [&](long f, const app::CommandEnd&) { done = done || f == frame; });
        const bool came = QTest::qWaitFor([&] { return done; }, 20000);
        QObject::disconnect(c);
        return came;
    }

    QTemporaryDir dir;
    Seen seen;
    app::FailureActions actions;
};

// Each action chosen alone, for a frame that failed, one that passed and one
// not tested (not whole): exactly once for the first, never for the others,
// and none of the others' actions.
TEST(FailureActions, EachActionRunsOnceAFailingFrameAndNeverForAnother)
{
    struct Counts {
        int beeps, stops, saves, runs, alarms;
        bool operator==(const Counts&) const = default;
    };
    const struct {
        const char* name;
        void (*choose)(analysis::FailureChoices&);
        Counts once;
    } actions[] = {
        {"beep", [](analysis::FailureChoices& c) { c.beep = true; }, {1, 0, 0, 0, 0}},
        {"stop", [](analysis::FailureChoices& c) { c.stopAuto = true; }, {0, 1, 0, 0, 0}},
        {"save", [](analysis::FailureChoices& c) { c.save = true; }, {0, 0, 1, 0, 0}},
        {"run", [](analysis::FailureChoices& c) { c.run = true; }, {0, 0, 0, 1, 0}},
        {"publish", [](analysis::FailureChoices& c) { c.publish = true; }, {0, 0, 0, 0, 1}},
    };
    const struct {
        const char* name;
        analysis::Verdict verdict;
        bool fails;
    } verdicts[] = {{"failed", FrequencyTooHigh(), true},
                    {"passed", {true, {}}, false},
                    {"not tested", {false, FrequencyTooHigh().failures}, false}};
    for (const auto& action : actions)
        for (const auto& verdict : verdicts) {
            SCOPED_TRACE(std::string(action.name) + ", " + verdict.name);
            analysis::FailureChoices choices;
            action.choose(choices);
            Rig rig(choices);
            rig.actions.setChoices([&] {
                analysis::FailureChoices c = choices;
                c.command = rig.script("echo \"$KORVANE_FRAME\" >> \"$(dirname \"$0\")/runs\"\n");
                return c;
            }());
            rig.actions.failed(Failing(41), verdict.verdict);
            if (verdict.fails && action.once.runs > 0) {
                ASSERT_TRUE(rig.ended(41));
            }
            EXPECT_FALSE(rig.actions.commandRunning());
            const std::string ran = rig.text("runs");
            const int runs = static_cast<int>(std::count(ran.begin(), ran.end(), '\n'));
            const Counts counts{rig.seen.beeps, static_cast<int>(rig.seen.stopped.size()),
                                static_cast<int>(rig.saved().size()), runs, static_cast<int>(rig.seen.alarms.size())};
            EXPECT_EQ(counts, verdict.fails ? action.once : Counts{});
            // The failure itself is logged; the window's counts line says it, so only what the actions
            // came to is said there.
            const QString failure = QStringLiteral("frame 41 failed: frequency 1012.30 Hz is above 1005 Hz");
            if (verdict.fails) {
                EXPECT_EQ(rig.seen.logged.value(0), failure);
                EXPECT_FALSE(rig.seen.said.contains(failure));
                for (const QString& line : rig.seen.said)
                    EXPECT_TRUE(rig.seen.logged.contains(line)) << "said and logged: " << qPrintable(line);
            } else {
                EXPECT_TRUE(rig.seen.logged.isEmpty()) << qPrintable(rig.seen.logged.join('\n'));
                EXPECT_TRUE(rig.seen.said.isEmpty()) << qPrintable(rig.seen.said.join('\n'));
            }
        }
}

// In each format of the table, through its reader: the frame's samples as
// they came; a second failure of the same frame gets a name of its own.
TEST(FailureActions, TheSavedFrameReadsBackWithItsSamplesAndIsNeverOverwritten)
{
    for (const files::FrameFormat format : files::FrameFormats()) {
        SCOPED_TRACE(format->name);
        analysis::FailureChoices choices;
        choices.save = true;
        choices.format = format->name;
        Rig rig(choices);
        QTemporaryDir elsewhere;
        const values::Frame frame = Failing(1234);
        rig.actions.failed(frame, FrequencyTooHigh());
        rig.actions.failed(frame, FrequencyTooHigh());
        const QString name =
            QString::fromStdString(analysis::FailedFrameName(frame.at, frame.number, format->extension));
        const QString second =
            QString::fromStdString(analysis::FailedFrameName(frame.at, frame.number, format->extension, 2));
        QStringList both{name, second};
        both.sort(); // as the folder lists them
        EXPECT_EQ(rig.saved(), both);
        EXPECT_TRUE(rig.seen.said.contains(QStringLiteral("frame 1234 saved to %1").arg(rig.dir.filePath(second))));
        for (const QString& saved : {name, second}) {
            files::RecordingReader reader;
            ASSERT_TRUE(reader.open(rig.dir.filePath(saved)).ok());
            values::Frame read;
            ASSERT_TRUE(reader.next(read)) << qPrintable(reader.error());
            EXPECT_EQ(read.samples, frame.samples);
            EXPECT_FALSE(reader.next(read)) << "one frame";
        }
        // A folder of the person's own, and one that is not there.
        choices.folder = elsewhere.path().toStdString();
        rig.actions.setChoices(choices);
        rig.actions.failed(frame, FrequencyTooHigh());
        EXPECT_TRUE(QFile::exists(elsewhere.filePath(name)));
        choices.folder = elsewhere.filePath(QStringLiteral("gone")).toStdString();
        rig.actions.setChoices(choices);
        rig.actions.failed(frame, FrequencyTooHigh());
        EXPECT_TRUE(rig.seen.said.last().startsWith(
            QStringLiteral("frame 1234 could not be saved in %1: ").arg(elsewhere.filePath(QStringLiteral("gone")))))
            << qPrintable(rig.seen.said.last());
    }
}

// Its arguments as split, the frame's file and the failure in its
// environment; while saving is off, a copy of the frame of its own that is
// gone once the command has ended.
TEST(FailureActions, TheCommandIsToldOfTheFrameAndItsEndIsSaid)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "not saved");
        analysis::FailureChoices choices;
        choices.run = true;
        choices.save = save;
        Rig rig(choices);
        const std::string script = rig.script("d=$(dirname \"$0\")\n"
                                              "for a in \"$@\"; do echo \"[$a]\"; done > \"$d/args\"\n"
                                              "env | grep ^KORVANE_ | sort > \"$d/env\"\n"
                                              "cp \"$KORVANE_FRAME_FILE\" \"$d/copy.csv\"\n"
                                              "echo frame \"$KORVANE_FRAME\"\necho \"$KORVANE_LIMIT\" >&2\nexit 5\n");
        choices.command = script + " 'a b' \"it's\" c\\ d";
        rig.actions.setChoices(choices);
        const values::Frame frame = Failing(77);
        rig.actions.failed(frame, FrequencyTooHigh());
        ASSERT_TRUE(rig.ended(77));
        EXPECT_EQ(rig.text("args"), "[a b]\n[it's]\n[c d]\n");
        const std::string env = rig.text("env");
        const std::string file = save ? rig.dir.filePath(rig.saved().value(0)).toStdString() : "";
        EXPECT_NE(env.find("KORVANE_FAILED=frequency 1012.30 Hz is above 1005 Hz\n"), std::string::npos) << env;
        EXPECT_NE(env.find("KORVANE_FRAME=77\n"), std::string::npos) << env;
        EXPECT_NE(env.find("KORVANE_LIMIT=frequency\n"), std::string::npos) << env;
        EXPECT_NE(env.find("KORVANE_FRAME_TIME=" + mqtt::JsonTime(frame.at).toStdString() + "\n"), std::string::npos)
            << env;
        const auto at = env.find("KORVANE_FRAME_FILE=");
        ASSERT_NE(at, std::string::npos) << env;
        const std::string given = env.substr(at + 19, env.find('\n', at) - at - 19);
        if (save)
            EXPECT_EQ(given, file);
        else
            EXPECT_FALSE(QFile::exists(QString::fromStdString(given))) << given << ": the copy outlived the command";
        files::RecordingReader reader;
        ASSERT_TRUE(reader.open(rig.dir.filePath(QStringLiteral("copy.csv"))).ok());
        values::Frame read;
        ASSERT_TRUE(reader.next(read));
        EXPECT_EQ(read.samples, frame.samples);
        EXPECT_EQ(rig.seen.said.last(),
                  QStringLiteral("the command for frame 77 exited with status 5; it wrote: frame 77 / frequency"));
    }
}

// One at a time: a frame that fails meanwhile is said and skipped, and the
// next failure after it runs the command again.
TEST(FailureActions, AFailureWhileTheCommandRunsIsSaidAndSkipped)
{
    analysis::FailureChoices choices;
    choices.run = true;
    Rig rig(choices);
    choices.command = rig.script("d=$(dirname \"$0\")\necho \"$KORVANE_FRAME\" >> \"$d/runs\"\n"
                                 "[ \"$KORVANE_FRAME\" = 1 ] && while [ ! -e \"$d/go\" ]; do sleep 0.02; done\n"
                                 "exit 0\n");
    rig.actions.setChoices(choices);
    rig.actions.failed(Failing(1), FrequencyTooHigh());
    ASSERT_TRUE(rig.actions.commandRunning());
    rig.actions.failed(Failing(2), FrequencyTooHigh());
    EXPECT_EQ(rig.seen.said.last(),
              QStringLiteral("frame 2 failed while the command for frame 1 still runs: not run for it"));
    std::ofstream(rig.dir.filePath(QStringLiteral("go")).toStdString()) << "";
    ASSERT_TRUE(rig.ended(1));
    rig.actions.failed(Failing(3), FrequencyTooHigh());
    ASSERT_TRUE(rig.ended(3));
    EXPECT_EQ(rig.text("runs"), "1\n3\n");
}

TEST(FailureActions, ACommandThatCannotBeSplitIsSaidAndNotRun)
{
    analysis::FailureChoices choices;
    choices.run = true;
    choices.command = "notify 'unclosed";
    Rig rig(choices);
    rig.actions.failed(Failing(5), FrequencyTooHigh());
    EXPECT_FALSE(rig.actions.commandRunning());
    EXPECT_EQ(rig.seen.said.last(), QStringLiteral("the command on failure cannot run: a single quote not closed"));
}

// The choices are the settings file's: a new one reads them back, and
// values the program could not have written there give the defaults.
TEST(FailureActions, TheChoicesAreKeptInTheSettingsFile)
{
    analysis::FailureChoices choices{true, true, true, "sr", "/srv/frames", true, "notify 'a b'", 30, true};
    {
        app::FailureActions actions;
        actions.setChoices(choices);
    }
    EXPECT_EQ(app::FailureActions().choices(), choices);
    {
        QSettings s = files::OpenSettings();
        s.setValue(QStringLiteral("analysis/on-failure/beep"), QStringLiteral("maybe"));
        s.setValue(QStringLiteral("analysis/on-failure/time-limit"), 99999);
    }
    const analysis::FailureChoices read = app::FailureActions().choices();
    EXPECT_EQ(read.beep, analysis::FailureChoices{}.beep);
    EXPECT_EQ(read.timeLimit, analysis::FailureChoices{}.timeLimit);
    EXPECT_EQ(read.command, choices.command);
}

// The real publisher to a broker of the test's own, and its command-line
// reader: the alarm of a failing frame on BASE/alarm, and nothing there for
// a frame that passed.
TEST(FailureActions, TheAlarmReachesTheBrokersReaders)
{
    Broker broker;
    const std::string port = std::to_string(broker.port());
    const std::string out = tempPath("alarm-" + port + ".txt");
    const std::vector<std::string> reader{MOSQUITTO_SUB, "-h", "127.0.0.1", "-p",           port, "-q",
                                          "1",           "-c", "-i",        "alarm-reader", "-t", "lab/rig/alarm"};
    // Its session first, so that the alarm waits for it at the broker.
    std::vector<std::string> subscribe = reader;
    subscribe.push_back("-E");
    ASSERT_EQ(Child(subscribe, "/dev/null").exitCode(), 0);

    const auto url = std::get<mqtt::BrokerUrl>(
        mqtt::ParseBrokerUrl(QString::fromStdString(broker.url("lab/rig")), mqtt::Use::Publish));
    app::FramePublishing publishing(url, [](const QString&) {});
    analysis::FailureChoices choices;
    choices.publish = true;
    Rig rig(choices);
    app::FailureActions::Hooks hooks;
    hooks.publishAlarm = [&](const QByteArray& alarm) {
        publishing.publishAlarm(alarm);
        return true;
    };
    rig.actions.setHooks(std::move(hooks));
    const values::Frame frame = Failing(1234);
    rig.actions.failed(Failing(1233), {true, {}});
    rig.actions.failed(frame, FrequencyTooHigh());

    std::vector<std::string> read = reader;
    read.insert(read.end(), {"-C", "1", "-W", "20"});
    Child sub(read, out);
    ASSERT_EQ(sub.exitCode(), 0) << "no alarm came";
    const std::vector<std::string> lines = LinesOf(out);
    ASSERT_EQ(lines.size(), 1u);
    const QJsonObject alarm = QJsonDocument::fromJson(QByteArray::fromStdString(lines[0])).object();
    EXPECT_EQ(alarm.value("time").toString(), QString::fromLatin1(mqtt::JsonTime(frame.at)));
    EXPECT_EQ(alarm.value("frame").toInteger(), 1234);
    EXPECT_EQ(alarm.value("limit").toString(), QStringLiteral("frequency"));
    EXPECT_EQ(alarm.value("value").toDouble(), 1012.3);
    EXPECT_EQ(alarm.value("text").toString(), QStringLiteral("frequency 1012.30 Hz is above 1005 Hz"));
    std::remove(out.c_str());
}

} // namespace
