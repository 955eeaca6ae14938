// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/recorder.h"

#include "app/dialogs.h"
#include "tests/support/qt_print.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using app::Recorder;

class RecorderTest : public ::testing::Test {
protected:
    RecorderTest()
    {
        dialogs.log = [this](const QString& line) { log << line; };
    }
    static values::Frame frame(long number, std::int16_t value)
    {
        values::Frame f;
        f.samples.fill(value);
        f.samples[512] = -1;
        f.missing = 1;
        f.at = std::chrono::system_clock::now();
        f.number = number;
        return f;
    }
    static QByteArray row(const values::Frame& f) { return files::RecordingRow(f); }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    app::Dialogs dialogs;
    QStringList log;
    Recorder recorder{dialogs};
};

// Each frame it is given, as it was acquired, from the start to the stop; the
// log says where the recording went and how many frames it holds.
TEST_F(RecorderTest, KeepsEachFrameFromTheStartToTheStop)
{
    const QString path = dir.filePath(QStringLiteral("recording.csv"));
    const values::Frame before = frame(1, 10), first = frame(2, 20), second = frame(3, 30), after = frame(4, 40);
    recorder.takeFrame(before);
    ASSERT_TRUE(recorder.start(path).ok());
    EXPECT_TRUE(recorder.recording());
    EXPECT_EQ(recorder.path(), path);
    recorder.takeFrame(first);
    recorder.takeFrame(second);
    EXPECT_EQ(recorder.rows(), 2);
    recorder.stop();
    recorder.takeFrame(after);
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(recorder.rows(), 0);
    EXPECT_EQ(read(path), files::RecordingHeader() + row(first) + row(second));
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("recording every frame to %1").arg(path),
                           QStringLiteral("recording to %1 stopped after 2 frames").arg(path)}));
}

TEST_F(RecorderTest, AFileThatCannotBeMadeStartsNothing)
{
    const QString path = dir.filePath(QStringLiteral("no such folder/recording.csv"));
    const panel::Outcome started = recorder.start(path);
    ASSERT_FALSE(started.ok());
    EXPECT_TRUE(started.message().contains(path)) << started.message().toStdString();
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(log.isEmpty());
}

// A file that may grow no more ends the recording with its reason, in the
// log too; the rows before it stay.
TEST_F(RecorderTest, AFailedWriteEndsTheRecordingAndSaysWhy)
{
    const QString path = dir.filePath(QStringLiteral("recording.csv"));
    QSignalSpy failures(&recorder, &Recorder::failed);
    ASSERT_TRUE(recorder.start(path).ok());
    const values::Frame first = frame(1, 10);
    recorder.takeFrame(first);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(files::RecordingHeader().size() + row(first).size() + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    recorder.takeFrame(frame(2, 20));
    setrlimit(RLIMIT_FSIZE, &old);
    recorder.takeFrame(frame(3, 30));

    EXPECT_FALSE(recorder.recording());
    ASSERT_EQ(failures.size(), 1);
    const QString message = failures[0][0].value<panel::Outcome>().message();
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(log.value(1), message) << "the log says it in the same words";
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(read(path), files::RecordingHeader() + row(first));
}

} // namespace
