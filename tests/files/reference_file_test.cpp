// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/reference_file.h"
#include "tests/files/sample_row.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A reference is a recording of one row, byte for byte, and reads back whole.
TEST(ReferenceFile, IsARecordingOfOneRow)
{
    files::RecordedFrame frame;
    // The time ends in half a second, 500 ms, so a file keeping only whole seconds would fail the
    // comparison of at below.
    frame.at = std::chrono::system_clock::time_point{std::chrono::milliseconds(1'780'000'000'500)};
    frame.number = 12;
    frame.samples.assign(513, 77);
    frame.samples[5] = -1;
    // Both totals are set by hand: missing agrees with the single -1 above, while no sample shows
    // the 2 suspect ones, so that number must come back from the file.
    frame.missing = 1;
    frame.suspect = 2;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ref.csv"));
    ASSERT_TRUE(files::WriteReference(path, frame).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The expected bytes come from the recording's own functions, so this holds the two formats
    // equal without fixing their layout here.
    EXPECT_EQ(file.readAll(), files::RecordingHeader() + files::RecordingRow(frame.at, 12, 1, frame.samples, 2));
    files::RecordedFrame back;
    ASSERT_TRUE(files::ReadReference(path, back).ok());
    EXPECT_EQ(back.at, frame.at);
    EXPECT_EQ(back.number, 12);
    EXPECT_EQ(back.samples, frame.samples);
    EXPECT_EQ(back.suspect, 2);
}

TEST(ReferenceFile, AFileWithoutAFrameIsSaid)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } rows[] = {
        {"a header only", files::RecordingHeader(), "it holds no frame"},
        // A reference is its first row: the rows after a bad one are not read.
        {"bad rows only", files::RecordingHeader() + "x\ny\n", "skipped: line 2 (too few fields)."},
        {"not a recording", "hello\n", "its first line is not the header row"},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QStringLiteral("ref.csv"));
        QFile file(path);
        // The cases share one path, so without Truncate the six bytes of "hello\n" could be
        // followed by the rest of a longer earlier file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        // Closing flushes QFile's buffer before ReadReference opens the path for itself.
        file.close();
        files::RecordedFrame frame;
        const panel::Outcome read = files::ReadReference(path, frame);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.message().contains(QLatin1String(row.says))) << read.message().toStdString();
    }
    // No folder on this path exists, so the write has to report a failure.
    files::RecordedFrame frame;
    EXPECT_FALSE(files::WriteReference(dir.filePath(QStringLiteral("no/such/dir/ref.csv")), frame).ok());
}

} // namespace
