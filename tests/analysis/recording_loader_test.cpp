// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Open recording…" on files that never open or never end: refused at once,
// or stopped at once when another file is chosen.

#include "analysis/qt/recording_loader.h"
#include "files/reference_file.h"
#include "tests/support/hostile_files.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;

// What the loader told the window, as it told it.
struct Told {
    std::vector<values::Frame> frames;
    std::optional<bool> opened;
    QStringList notes;
};

analysis::RecordingLoader::Calls callsInto(Told& told)
{
    return {[&told](std::vector<values::Frame> frames) {
                told.frames.insert(told.frames.end(), frames.begin(), frames.end());
            },
            [](qint64, qint64) {},
            [&told](bool opened, const QStringList& notes) {
                told.opened = opened;
                told.notes = notes;
            },
            {}}; // nothing past the limit
}

TEST(RecordingLoader, AFifoIsRefusedAtOnceAndTheNextFileOpens)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    ASSERT_TRUE(MakeFifo(fifo.toStdString()));
    values::Frame frame;
    frame.number = 7;
    frame.samples.fill(42);
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    ASSERT_TRUE(files::WriteReference(good, frame).ok());

    Told told;
    analysis::RecordingLoader loader(callsInto(told));
    const auto start = Clock::now();
    loader.start(fifo, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.opened.has_value(); }, 5000)) << "still \"Opening\"";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_FALSE(*told.opened);
    ASSERT_EQ(told.notes.size(), 1);
    EXPECT_TRUE(told.notes[0].startsWith(QStringLiteral("Cannot open %1: it is not a regular file").arg(fifo)))
        << qPrintable(told.notes[0]);
    EXPECT_LT(took, 2000);
    std::cout << "a FIFO opened as a recording: refused in " << took << " ms\n";

    told = Told{};
    loader.start(good, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.opened.has_value(); }, 5000));
    ASSERT_EQ(told.frames.size(), 1u);
    EXPECT_EQ(told.frames[0].number, 7);
    EXPECT_EQ(told.frames[0].samples, frame.samples);
}

// Another file chosen while a session that expands to 2,000 MiB is read:
// the load under way stops at once, though it finds no frame to hand over.
TEST(RecordingLoader, ALoadStopsAtOnceWhileItSkipsFrames)
{
    QTemporaryDir dir;
    const QString bomb = dir.filePath(QStringLiteral("bomb.sr"));
    ASSERT_TRUE(MakeZipBomb(bomb.toStdString(), 2000));
    Told told;
    analysis::RecordingLoader loader(callsInto(told));
    loader.start(bomb, 100);
    QTest::qWait(200);
    ASSERT_TRUE(loader.running()) << "read whole already: the case shows nothing";
    const auto stopping = Clock::now();
    loader.stop();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopping).count();
    EXPECT_FALSE(loader.running());
    EXPECT_TRUE(told.frames.empty());
    EXPECT_LT(took, 2000) << "the goal is 100 ms";
    std::cout << "a zip bomb's load: stopped in " << took << " ms\n";
}

} // namespace
