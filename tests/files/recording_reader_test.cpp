// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Recordings opened again: each row a frame as written, a bad row skipped and
// counted, any size read through the same small buffer.

#include "files/recording_reader.h"
#include "tests/files/sample_row.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The name is the same at each call and the file is truncated, so one directory serves a whole
// table of cases, and a path from an earlier call then leads to the newest bytes. The file is
// closed on return, so everything is written before the caller opens it.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("r.csv"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

// What a row made by SampleRow(number) is expected to read back as.
values::Samples SamplesOf(long number)
{
    return SampleFrame(number).samples;
}

// Row 2 with fields replaced (0: time, 1: number, 2: missing, 3..515 samples, 516 suspect).
QByteArray RowWithFields(std::initializer_list<std::pair<int, QByteArray>> replaced)
{
    // The line end is cut off before the split, or it would stay in the last field, the suspect
    // count, and be lost when that field is replaced. It is put back after the join. The indexes
    // are not checked here: they must be from 0 to 516.
    QList<QByteArray> fields = SampleRow(2).chopped(1).split(',');
    for (const auto& [index, field] : replaced)
        fields[index] = field;
    return fields.join(',') + '\n';
}
// The one-field case. A row that must break one rule while keeping the others may need several
// fields changed together, as RowWithFields allows.
QByteArray RowWithField(int index, const QByteArray& field)
{
    return RowWithFields({{index, field}});
}
// Row 2 with no sample come, said to have `missing` missing.
QByteArray NoSampleCame(const QByteArray& missing)
{
    QList<QByteArray> fields = SampleRow(2).chopped(1).split(',');
    // Fields 3 to 515 are the 513 samples. The suspect field stays as SampleRow wrote it, and the
    // missing count is the caller's, so that it can contradict the samples.
    for (int i = 3; i < 3 + 513; ++i)
        fields[i] = "-1";
    fields[2] = missing;
    return fields.join(',') + '\n';
}

// `row` includes its line end, and `why` is the reason exactly as the note gives it in brackets.
struct BadRow {
    const char* name;
    QByteArray row;
    const char* why;
};

// Each row between two good ones: the good ones read, the bad one skipped and named.
TEST(RecordingReader, ABadRowIsSkippedAndCounted)
{
    // The first case below cuts this row at its last comma: in a row ending ",0" and a line end,
    // the search back from size - 3 starts on that very comma, so just the suspect field goes.
    const QByteArray good = SampleRow(2);
    // A row should fail for the reason named and no other. The suspect sample that never came has
    // one sample of -1 and a missing count of 1, which agree, and 513 is within the suspect
    // count's range; but 512 samples came, so that comparison alone refuses it. The years 9999 and
    // 1600 are well-formed times that a 64-bit count of nanoseconds, about 1677 to 2262, cannot
    // hold.
    const BadRow rows[] = {
        {"too few fields", good.first(good.lastIndexOf(',', good.size() - 3)) + '\n', "too few fields"},
        {"too many fields", good.chopped(1) + ",0\n", "too many fields"},
        {"letters for a sample", RowWithField(40, "1a"), "a sample is not a number from -1 to 255"},
        {"a sample above 255", RowWithField(3, "256"), "a sample is not a number from -1 to 255"},
        {"a sample below -1", RowWithField(515, "-2"), "a sample is not a number from -1 to 255"},
        {"an empty sample", RowWithField(100, ""), "a sample is not a number from -1 to 255"},
        {"a sample with a decimal point", RowWithField(9, "3.5"), "a sample is not a number from -1 to 255"},
        {"a negative frame number", RowWithField(1, "-3"), "the frame number is not a number from 0"},
        {"a frame number past long", RowWithField(1, "99999999999999999999"),
         "the frame number is not a number from 0"},
        {"a missing count past 513", RowWithField(2, "514"), "the missing count is not 0 to 513"},
        {"a missing count the samples do not have", RowWithField(2, "1"),
         "the missing count does not match the samples"},
        {"a time that is not one", RowWithField(0, "yesterday"), "the time is not a time"},
        {"a suspect count of letters", RowWithField(516, "x"), "the suspect count is not 0 to 513"},
        {"a suspect count past 513", RowWithField(516, "514"), "the suspect count is not 0 to 513"},
        {"a suspect sample that never came", RowWithFields({{2, "1"}, {40, "-1"}, {516, "513"}}),
         "the suspect count is more than the samples that came"},
        {"a -1 sample said not missing", RowWithField(200, "-1"), "the missing count does not match the samples"},
        {"every sample -1, none said missing", NoSampleCame("0"), "the missing count does not match the samples"},
        {"a time in the year 9999", RowWithField(0, "9999-12-14T12:03:09.412"), "the time is out of the clock's range"},
        {"a time in the year 1600", RowWithField(0, "1600-01-01T00:00:00.000"), "the time is out of the clock's range"},
        {"a line too long", QByteArray(9000, '7') + '\n', "a line too long"},
    };
    QTemporaryDir dir;
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = WriteFile(dir, files::RecordingHeader() + SampleRow(1) + row.row + SampleRow(3));
        std::vector<values::Frame> frames;
        QStringList notes;
        ASSERT_TRUE(files::ReadRecording(path, 100, frames, notes).ok());
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].number, 1);
        EXPECT_EQ(frames[1].number, 3);
        EXPECT_EQ(frames[1].samples, SamplesOf(3));
        EXPECT_EQ(notes, QStringList{QStringLiteral("1 row skipped: line 3 (%1)").arg(QLatin1String(row.why))});
    }
}

// Files that are whole but unusual: what is read from each.
TEST(RecordingReader, WholeFilesOfEveryShapeRead)
{
    const QByteArray header = files::RecordingHeader();
    // The older layout is made from today's: the header up to ",suspect", and below it a row
    // without its last field.
    const QByteArray oldHeader = header.first(header.indexOf(",suspect")) + '\n';
    QByteArray oldRow = SampleRow(4);
    oldRow = oldRow.first(oldRow.lastIndexOf(',')) + '\n';
    QByteArray crlf = header + SampleRow(1) + SampleRow(2);
    // Changes the header's line end too, so a carriage return left on the last column's name would
    // also be noticed.
    crlf.replace("\n", "\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<long> numbers;
        bool withSuspect;
    } rows[] = {
        {"a header only", header, {}, true},
        {"a header without its line end", header.chopped(1), {}, true},
        {"CR LF line ends", crlf, {1, 2}, true},
        {"empty lines between rows", header + "\n" + SampleRow(1) + "\n\n" + SampleRow(2), {1, 2}, true},
        {"the last row without its line end", header + SampleRow(1) + SampleRow(2).chopped(1), {1, 2}, true},
        {"a recording from before the suspect column", oldHeader + oldRow, {4}, false},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<values::Frame> frames;
        QStringList notes;
        const QString path = WriteFile(dir, row.bytes);
        ASSERT_TRUE(files::ReadRecording(path, 100, frames, notes).ok());
        EXPECT_EQ(notes, QStringList());
        ASSERT_EQ(frames.size(), row.numbers.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].number, row.numbers[i]);
            EXPECT_EQ(frames[i].samples, SamplesOf(row.numbers[i]));
            // A recording without the suspect column gives 0 here as well, so the count cannot
            // tell "none" from "not kept". That is what keepsSuspect() is asked for below.
            EXPECT_EQ(frames[i].suspect, 0);
        }
        files::RecordingReader reader;
        ASSERT_TRUE(reader.open(path).ok());
        EXPECT_EQ(reader.keepsSuspect(), row.withSuspect);
    }
}

// What SampleRow wrote comes back field by field, missing samples too.
TEST(RecordingReader, ARowReadsBackAsWritten)
{
    values::Frame written = SampleFrame(9);
    // The first sample, the last and one between. `missing` has to be 3 to match them, or the
    // reader would skip the row; the 5 suspects are well below the 510 samples that came.
    written.samples[0] = written.samples[512] = written.samples[77] = -1;
    written.missing = 3;
    written.suspect = 5;
    // A whole number of milliseconds, as a time in a row has three decimals.
    written.at = std::chrono::system_clock::time_point{std::chrono::milliseconds(1'780'000'123'456)};
    QTemporaryDir dir;
    const QString path = WriteFile(dir, files::RecordingHeader() + files::RecordingRow(written));
    files::RecordingReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    values::Frame frame;
    ASSERT_TRUE(reader.next(frame));
    EXPECT_EQ(frame.at, written.at);
    EXPECT_EQ(frame.number, 9);
    EXPECT_EQ(frame.missing, 3);
    EXPECT_EQ(frame.samples, written.samples);
    EXPECT_EQ(frame.suspect, 5);
    EXPECT_FALSE(reader.next(frame));
    // Checked after next() has returned false, when the one row and the header have both been used
    // up.
    EXPECT_EQ(reader.bytesRead(), reader.totalBytes());
}

// Each refusal must come with a message that fits the file. One that begins with a zip's signature
// is judged as an archive, so its message speaks of that and not of a header row.
TEST(RecordingReader, FilesThatAreNotRecordingsAreRefused)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } rows[] = {
        {"an empty file", "", "its first line is not the header row of a recording"},
        {"another table", "a,b,c\n1,2,3\n", "its first line is not the header row of a recording"},
        {"a zip that is not a session", QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'), "not a zip archive"},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<values::Frame> frames;
        QStringList notes;
        const panel::Outcome read = files::ReadRecording(WriteFile(dir, row.bytes), 100, frames, notes);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.message().contains(QLatin1String(row.says))) << read.message().toStdString();
    }
    std::vector<values::Frame> frames;
    QStringList notes;
    // Nothing was ever written under this name: a file that is not there is a failed outcome too,
    // not an empty recording.
    EXPECT_FALSE(files::ReadRecording(dir.filePath(QStringLiteral("none.csv")), 100, frames, notes).ok());
}

// Past the limit the reading stops, saying so; many bad rows are counted, the first few named.
TEST(RecordingReader, TheLimitAndManySkipsAreSaid)
{
    QByteArray bytes = files::RecordingHeader();
    for (long n = 1; n <= 10; ++n)
        bytes += n % 2 ? SampleRow(n) : QByteArray("bad\n");
    QTemporaryDir dir;
    const QString path = WriteFile(dir, bytes);
    std::vector<values::Frame> frames;
    QStringList notes;
    ASSERT_TRUE(files::ReadRecording(path, 3, frames, notes).ok());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].number, 5);
    EXPECT_EQ(notes,
              (QStringList{path + QStringLiteral(" holds more than 3 frames: only the first 3 were opened."),
                           QStringLiteral("3 rows skipped: line 3 (too few fields), line 5 (too few fields), "
                                          "line 7 (too few fields)")}));
    // Emptied so that the second reading is judged by its own frames and notes alone.
    frames.clear();
    notes.clear();
    ASSERT_TRUE(files::ReadRecording(path, 100, frames, notes).ok());
    EXPECT_EQ(frames.size(), 5u);
    EXPECT_EQ(notes,
              QStringList{QStringLiteral("5 rows skipped: line 3 (too few fields), line 5 (too few fields), "
                                         "line 7 (too few fields), …")});
}

// A recording of 40 MB goes through the same buffers as one of a row; progress
// rises to the whole file; a progress that says stop stops the reading.
TEST(RecordingReader, AnyLengthIsReadThroughTheSameBuffer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(files::RecordingHeader());
        for (long n = 1; n <= 20'000; ++n)
            f.write(SampleRow(n));
    }
    files::RecordingReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    values::Frame frame;
    long frames = 0;
    qsizetype most = 0;
    qint64 lastDone = 0;
    while (reader.next(frame)) {
        ++frames;
        // An ASSERT, so that one lost row ends the test instead of failing again for each of the
        // thousands after it.
        ASSERT_EQ(frame.number, frames);
        most = std::max(most, reader.bufferBytes());
        ASSERT_GE(reader.bytesRead(), lastDone);
        lastDone = reader.bytesRead();
    }
    EXPECT_EQ(frames, 20'000);
    // The bound is a full buffer, one line of the greatest length and a little over. It does not
    // depend on the number of rows, so a reader that gathered the file in memory would exceed it.
    EXPECT_LE(most, files::RecordingReader::kBufferBytes + files::RecordingReader::kLongestLine + 64);
    EXPECT_EQ(reader.bytesRead(), QFileInfo(path).size());
    EXPECT_EQ(reader.totalBytes(), QFileInfo(path).size());

    std::vector<values::Frame> kept;
    QStringList notes;
    // The progress function answers false at its first call. Being stopped is not a failure: the
    // outcome is ok, and the frame already read is kept.
    ASSERT_TRUE(files::ReadRecording(path, 100'000, kept, notes, [](qint64, qint64) { return false; }).ok());
    EXPECT_EQ(kept.size(), 1u) << "stopped after the first frame";
}

} // namespace
