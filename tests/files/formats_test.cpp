// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every format of the table, written as a capture and an export write it and
// read back as the window opens it: a format added is tested by its row.

#include "files/formats.h"
#include "files/recording_reader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace files {

// A row named by its word when a test of it fails.
void PrintTo(const FrameFormat& format, std::ostream* out)
{
    *out << format->name;
}

} // namespace files

namespace {

using files::FrameFormat;
using files::RecordedFrame;

RecordedFrame Frame(long number, int suspect)
{
    RecordedFrame f;
    f.at = std::chrono::system_clock::time_point{std::chrono::milliseconds(1'780'000'000'123 + number * 500)};
    f.number = number;
    f.samples.resize(513);
    for (std::size_t i = 0; i < f.samples.size(); ++i)
        f.samples[i] = static_cast<std::int16_t>((number * 7 + static_cast<long>(i)) % 256);
    f.suspect = suspect;
    return f;
}

RecordedFrame Missing(RecordedFrame f, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        f.samples[i] = -1;
    f.missing = static_cast<int>(to - from);
    return f;
}

// Frames of every shape a capture makes, numbered apart from their places:
// whole (the counts 0 and 255 among them), some samples missing, none come,
// answers out of step.
std::vector<RecordedFrame> Frames()
{
    return {Frame(41, 0), Missing(Frame(42, 0), 7, 9), Missing(Frame(43, 0), 0, 513), Frame(44, 3), Frame(45, 0)};
}

// What a session says of its channel, a calibration too: a format that keeps
// values in a unit must bring back the counts.
files::WriteOptions Options(files::Existing existing)
{
    files::WriteOptions options;
    options.channel.samplerateHz = 2500;
    options.channel.calibration = {0.5, -3, QStringLiteral("mV")};
    options.existing = existing;
    return options;
}

std::string Write(FrameFormat format, const QString& path, const std::vector<RecordedFrame>& frames,
                  files::Existing existing)
{
    const std::unique_ptr<files::FrameWriter> writer = format->writer();
    panel::Outcome done = writer->open(path, Options(existing));
    for (std::size_t i = 0; done.ok() && i < frames.size(); ++i)
        done = writer->append(frames[i]);
    if (done.ok())
        done = writer->close();
    return done.ok() ? std::string() : done.message().toStdString();
}

std::vector<RecordedFrame> Read(const QString& path)
{
    files::RecordingReader reader;
    const panel::Outcome opened = reader.open(path);
    EXPECT_TRUE(opened.ok()) << opened.message().toStdString();
    std::vector<RecordedFrame> frames;
    for (RecordedFrame f; reader.next(f);)
        frames.push_back(f);
    EXPECT_EQ(reader.error(), QString());
    EXPECT_EQ(reader.skippedText(), QString());
    return frames;
}

class EveryFormat : public testing::TestWithParam<FrameFormat> { };

// What a format keeps of a frame comes back as it was; what it does not keep
// comes back as nothing (no time, no suspect count, the frame's place for its number).
TEST_P(EveryFormat, FramesReadBackAsWritten)
{
    for (const files::Existing existing : {files::Existing::Replace, files::Existing::AddTo}) {
        SCOPED_TRACE(existing == files::Existing::Replace ? "an export" : "a capture");
        const QTemporaryDir dir;
        // No format's ending: the reader tells the format by what the file holds.
        const QString path = dir.filePath(QStringLiteral("frames.kept"));
        const std::vector<RecordedFrame> written = Frames();
        ASSERT_EQ(Write(GetParam(), path, written, existing), "");
        const std::vector<RecordedFrame> read = Read(path);
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read[i].samples, written[i].samples);
            EXPECT_EQ(read[i].missing, written[i].missing);
            EXPECT_TRUE(read[i].number == written[i].number || read[i].number == static_cast<long>(i) + 1)
                << read[i].number;
            EXPECT_TRUE(read[i].at == written[i].at || read[i].at == std::chrono::system_clock::time_point{});
            EXPECT_TRUE(read[i].suspect == written[i].suspect || !read[i].suspect) << read[i].suspect.value_or(-1);
        }
    }
}

// An export made again over a file there leaves only its own frames.
TEST_P(EveryFormat, AnExportReplacesTheFileThere)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frames.kept"));
    const std::vector<RecordedFrame> frames = Frames();
    ASSERT_EQ(Write(GetParam(), path, frames, files::Existing::Replace), "");
    ASSERT_EQ(Write(GetParam(), path, {frames[3]}, files::Existing::Replace), "");
    const std::vector<RecordedFrame> read = Read(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].samples, frames[3].samples);
}

// No two rows share a word or an ending: each is the one its word and its
// name's ending (in any case) choose.
TEST_P(EveryFormat, ChosenByItsWordAndItsEnding)
{
    const FrameFormat format = GetParam();
    EXPECT_EQ(files::FormatNamed(QLatin1String(format->name)), format);
    const QString name = QStringLiteral("frames") + QLatin1String(format->extension);
    EXPECT_EQ(files::FormatOfName(name), format);
    EXPECT_EQ(files::FormatOfName(name.toUpper()), format);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryFormat, testing::ValuesIn(files::FrameFormats()),
                         [](const testing::TestParamInfo<FrameFormat>& row) { return std::string(row.param->name); });

} // namespace
