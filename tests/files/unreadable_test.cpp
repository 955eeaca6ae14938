// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files that never end or never open: refused before they are read, or read
// no further than a reader needs.

#include "files/recording_reader.h"
#include "files/reference_file.h"
#include "tests/support/hostile_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

struct NotAFile {
    const char* name;
    QString path;
    const char* says;
};

TEST(UnreadableFiles, WhatIsNotARegularFileIsRefusedBeforeReading)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    ASSERT_TRUE(MakeFifo(fifo.toStdString()));
    const NotAFile cases[] = {
        {"a FIFO nobody writes to", fifo, "it is not a regular file"},
        {"a device that never ends", QStringLiteral("/dev/zero"), "it is not a regular file"},
        {"a folder", dir.path(), "it is not a regular file"},
        {"a file the kernel makes up", QStringLiteral("/proc/self/status"), "it is a file of the system"},
    };
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool reference : {false, true}) {
            SCOPED_TRACE(reference ? "as a reference" : "as a recording");
            const auto start = Clock::now();
            files::RecordedFrame frame;
            files::RecordingReader reader;
            const panel::Outcome read = reference ? files::ReadReference(c.path, frame) : reader.open(c.path);
            const long took = msSince(start);
            EXPECT_FALSE(read.ok());
            EXPECT_TRUE(read.message().startsWith(QStringLiteral("Cannot open %1: %2").arg(c.path, c.says)))
                << qPrintable(read.message());
            EXPECT_LT(took, 2000);
            std::cout << c.name << (reference ? " as a reference" : "") << ": refused in " << took << " ms\n";
        }
    }
}

// A session of 2 MiB holding 2,000 MiB of frames no board sends.
class ZipBomb : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MakeZipBomb(path.toStdString(), 2000)); }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.sr"));
};

TEST_F(ZipBomb, AsAReferenceOnlyItsFirstFrameIsRead)
{
    const auto start = Clock::now();
    files::RecordedFrame frame;
    const panel::Outcome read = files::ReadReference(path, frame);
    const long took = msSince(start);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.message().startsWith(QStringLiteral("Cannot take a reference from %1: 1 ").arg(path)))
        << qPrintable(read.message());
    EXPECT_TRUE(read.message().contains(QLatin1String("skipped"))) << "its first frame, said not to be one";
    EXPECT_LT(took, 2000) << "reading it whole takes seconds";
    std::cout << "a zip bomb as a reference: refused in " << took << " ms\n";
}

TEST_F(ZipBomb, AReaderToldToStopStopsWhileSkipping)
{
    files::RecordingReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    std::atomic<bool> stop{false};
    reader.setStop([&] { return stop.load(); });
    bool found = true;
    std::thread reading([&] {
        files::RecordedFrame frame;
        found = reader.next(frame);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto told = Clock::now();
    stop = true;
    reading.join();
    const long took = msSince(told);
    EXPECT_FALSE(found) << "no frame of it is one";
    EXPECT_TRUE(reader.stopped());
    EXPECT_TRUE(reader.error().isEmpty());
    EXPECT_GT(reader.skipped(), 0) << "it was skipping when told";
    EXPECT_LT(reader.bytesRead(), reader.totalBytes());
    EXPECT_LT(took, 2000);
    std::cout << "a reader skipping a zip bomb: stopped in " << took << " ms\n";
}

} // namespace
