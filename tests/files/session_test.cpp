// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sessions as another program reads them (sigrok-cli) and as this one reads
// them back.

#include "files/recording_reader.h"
#include "files/session.h"
#include "tests/files/child.h"
#include "tests/files/sample_row.h"
#include "tests/support/sigrok_cli.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>

#include <sys/stat.h>

#include <zip.h>

namespace {

using Frame = values::Samples;

// Frames of random counts with some missing, from a seed.
std::vector<Frame> RandomFrames(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Frame> frames(static_cast<std::size_t>(count));
    for (Frame& f : frames)
        for (std::int16_t& v : f)
            v = static_cast<std::int16_t>(random() % 50 == 0 ? -1 : static_cast<int>(random() % 256));
    return frames;
}

std::string WriteSession(const QString& path, const std::vector<Frame>& frames, const files::SessionOptions& options)
{
    files::SessionWriter writer;
    if (const panel::Outcome o = writer.open(path, options); !o.ok())
        return o.message().toStdString();
    for (const Frame& f : frames)
        if (const panel::Outcome o = writer.append(f); !o.ok())
            return o.message().toStdString();
    const panel::Outcome closed = writer.close();
    return closed.ok() ? std::string() : closed.message().toStdString();
}

// The session's samples replaced by `values` (float32, little-endian as the
// format keeps them), its metadata kept: frames this program would never write.
std::string ReplaceSessionValues(const QString& path, const std::vector<float>& values)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
    if (!archive)
        return "cannot open the session";
    auto* bytes = static_cast<float*>(std::malloc(values.size() * sizeof(float))); // libzip frees it
    for (std::size_t i = 0; i < values.size(); ++i)
        bytes[i] = std::bit_cast<float>(qToLittleEndian(std::bit_cast<quint32>(values[i])));
    zip_source_t* source = zip_source_buffer(archive, bytes, values.size() * sizeof(float), 1);
    const zip_int64_t entry = zip_name_locate(archive, "analog-1-1-1", 0);
    if (!source || entry < 0 || zip_file_replace(archive, static_cast<zip_uint64_t>(entry), source, 0) < 0) {
        zip_discard(archive);
        return "cannot replace the samples";
    }
    return zip_close(archive) == 0 ? std::string() : "cannot write the session";
}

struct SessionCase {
    const char* name;
    int frames;
    files::Calibration calibration;
};
const SessionCase kSessionCases[] = {
    {"one frame in counts", 1, {}},
    {"frames over two chunks", files::kSessionFramesPerChunk + 3, {}},
    {"calibrated in millivolts", 4, {19.6, -2600, QStringLiteral("mV")}},
    {"a falling gain", 2, {-0.5, 10, QStringLiteral("V")}},
};

// sigrok-cli gives back every sample of every frame, in order, as the
// calibration made it, and NaN where a sample is missing.
TEST(Session, SigrokReadsTheFramesOneAfterAnother)
{
    QTemporaryDir dir;
    for (const SessionCase& row : kSessionCases) {
        SCOPED_TRACE(row.name);
        const unsigned seed = static_cast<unsigned>(row.frames) * 7919u;
        SCOPED_TRACE(seed);
        const std::vector<Frame> frames = RandomFrames(row.frames, seed);
        const QString path = dir.filePath(QStringLiteral("s.sr"));
        files::SessionOptions options;
        options.calibration = row.calibration;
        ASSERT_EQ(WriteSession(path, frames, options), "");
        const std::vector<double> read = SigrokValues(path.toStdString());
        ASSERT_EQ(read.size(), frames.size() * 513);
        for (std::size_t i = 0; i < read.size(); ++i) {
            const std::int16_t counts = frames[i / 513][i % 513];
            if (counts < 0) {
                ASSERT_TRUE(std::isnan(read[i])) << "sample " << i;
                continue;
            }
            const double expected = static_cast<float>(counts * row.calibration.gain + row.calibration.offset);
            ASSERT_NEAR(read[i], expected, std::abs(expected) * 1e-5 + 1e-6) << "sample " << i;
        }
        // And this program reads the counts back.
        files::RecordingReader reader;
        ASSERT_TRUE(reader.open(path).ok());
        values::Frame back;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            ASSERT_TRUE(reader.next(back)) << "frame " << f << ": " << reader.error().toStdString();
            EXPECT_EQ(back.samples, frames[f]) << "frame " << f;
            EXPECT_EQ(back.number, static_cast<long>(f + 1));
            EXPECT_EQ(back.missing, std::count(frames[f].begin(), frames[f].end(), -1));
            EXPECT_EQ(back.suspect, 0) << "a session keeps no suspect count";
        }
        EXPECT_FALSE(reader.keepsSuspect());
        EXPECT_FALSE(reader.next(back));
        EXPECT_EQ(reader.skipped(), 0);
        EXPECT_EQ(reader.bytesRead(), reader.totalBytes());
    }
}

// Each value a session may hold, back in counts: a value no count of the
// board could have become is none, never rounded into a sample or into -1.
TEST(Session, OnlyValuesACountBecameAreCounts)
{
    const files::Calibration counts{}, millivolts{19.6, -2600, QStringLiteral("mV")};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float value;
        files::Calibration calibration;
        std::optional<std::int16_t> count;
    } cases[] = {
        {"NaN: none came", nan, counts, -1},
        {"0", 0.0f, counts, 0},
        {"255", 255.0f, counts, 255},
        {"-1.0", -1.0f, counts, std::nullopt},
        {"-1.4", -1.4f, counts, std::nullopt},
        {"-0.4", -0.4f, counts, std::nullopt},
        {"100.4", 100.4f, counts, std::nullopt},
        {"255.6", 255.6f, counts, std::nullopt},
        {"256", 256.0f, counts, std::nullopt},
        {"infinity", inf, counts, std::nullopt},
        {"-infinity", -inf, counts, std::nullopt},
        {"half way between two calibrated counts", static_cast<float>(100.5 * 19.6 - 2600), millivolts, std::nullopt},
        {"the calibrated value of -1", static_cast<float>(-1 * 19.6 - 2600), millivolts, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::CountOfValue(c.value, c.calibration), c.count) << c.name;
    // Every count under every calibration a session is written with comes back as itself.
    for (const SessionCase& row : kSessionCases)
        for (int count = 0; count <= 255; ++count) {
            const auto value = static_cast<float>(count * row.calibration.gain + row.calibration.offset);
            ASSERT_EQ(files::CountOfValue(value, row.calibration), count) << row.name;
        }
}

// A session whose frames hold values no count became: those frames are
// skipped and counted with the reason, the others read as they were.
TEST(Session, FramesOfValuesThatAreNoCountsAreSkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sr"));
    ASSERT_EQ(WriteSession(path, RandomFrames(1, 5), {}), "");
    const std::vector<float> odd = {-1.0f, -1.4f, 100.4f, 256.0f};
    std::vector<float> values;
    std::vector<float> good(513, 7.0f);
    good[10] = good[20] = std::numeric_limits<float>::quiet_NaN();
    values.insert(values.end(), good.begin(), good.end());
    for (float v : odd) {
        std::vector<float> frame(513, 9.0f);
        frame[300] = v;
        values.insert(values.end(), frame.begin(), frame.end());
    }
    values.insert(values.end(), good.begin(), good.end());
    ASSERT_EQ(ReplaceSessionValues(path, values), "");

    files::RecordingReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    values::Frame back;
    std::vector<long> numbers;
    while (reader.next(back)) {
        numbers.push_back(back.number);
        EXPECT_EQ(back.missing, 2) << "frame " << back.number;
        EXPECT_EQ(std::count(back.samples.begin(), back.samples.end(), 7), 511) << "frame " << back.number;
    }
    EXPECT_EQ(reader.error(), QString());
    EXPECT_EQ(numbers, (std::vector<long>{1, 6}));
    EXPECT_EQ(reader.skipped(), 4);
    EXPECT_TRUE(reader.skippedText().startsWith(QStringLiteral("4 rows skipped: ")));
    EXPECT_TRUE(reader.skippedText().contains(QStringLiteral("a value that is not a count from 0 to 255")))
        << reader.skippedText().toStdString();
}

// --show names the channel, the rate when there is one, and how many samples.
TEST(Session, SigrokShowsTheChannelAndTheRate)
{
    const struct {
        const char* name;
        std::uint64_t hz;
        const char* rateLine; // nullptr: no rate shown
    } rows[] = {
        {"no rate known", 0, nullptr},
        {"a rate in hertz", 2500, "Samplerate: 2500\n"},
        {"kilohertz", 1000, "Samplerate: 1000\n"},
        {"megahertz", 5'000'000, "Samplerate: 5000000\n"},
        {"not a round number of kilohertz", 44'100, "Samplerate: 44100\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.sr"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        files::SessionOptions options;
        options.channel = QStringLiteral("Probe");
        options.samplerateHz = row.hz;
        ASSERT_EQ(WriteSession(path, RandomFrames(3, 1), options), "");
        const std::string shown = SigrokCli(path.toStdString(), "--show");
        EXPECT_NE(shown.find("- Probe (counts): analog"), std::string::npos) << shown; // named with its unit
        EXPECT_NE(shown.find("Analog sample count: 1539"), std::string::npos) << shown;
        if (row.rateLine)
            EXPECT_NE(shown.find(row.rateLine), std::string::npos) << shown;
        else
            EXPECT_EQ(shown.find("Samplerate"), std::string::npos) << shown;
        files::SessionReader reader;
        ASSERT_TRUE(reader.open(path).ok());
        EXPECT_EQ(reader.options().samplerateHz, row.hz);
        EXPECT_EQ(reader.options().channel, QStringLiteral("Probe"));
    }
}

TEST(Session, RatesAreWrittenAsTheFormatsToolsWriteThem)
{
    const std::pair<std::uint64_t, const char*> rows[] = {
        {1, "1 Hz"},          {999, "999 Hz"},      {1000, "1 kHz"},          {2500, "2500 Hz"},
        {250'000, "250 kHz"}, {1'000'000, "1 MHz"}, {2'000'000'000, "2 GHz"},
    };
    for (const auto& [hz, text] : rows)
        EXPECT_EQ(files::SamplerateText(hz), QByteArray(text)) << hz;
}

// A session is there whole or not at all: nothing before close, the spool gone after.
TEST(Session, TheFileAppearsWholeAtCloseAndNothingIsLeftBeside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.sr"));
    files::SessionWriter writer;
    ASSERT_TRUE(writer.open(path, {}).ok());
    for (const Frame& f : RandomFrames(files::kSessionFramesPerChunk + 1, 5))
        ASSERT_TRUE(writer.append(f).ok());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(writer.close().ok());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("w.sr")});
    EXPECT_EQ(SigrokValues(path.toStdString()).size(), (files::kSessionFramesPerChunk + 1) * 513u);
}

TEST(Session, AFolderThatIsNotThereIsSaid)
{
    files::SessionWriter writer;
    const panel::Outcome opened = writer.open(QStringLiteral("/nonexistent/dir/s.sr"), {});
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.message().contains(QStringLiteral("/nonexistent/dir/s.sr"))) << opened.message().toStdString();
}

// What the file says of its values: sigrok's tools call every analog channel
// volts, so the channel's name says the unit when it is not volts; counts as
// they came carry no calibration lines at all, and this program reads the
// channel's own name back.
TEST(Session, TheFileClaimsOnlyTheUnitItsValuesAreIn)
{
    const struct {
        const char* name;
        files::Calibration calibration;
        const char* label; // as sigrok-cli names the channel
        bool calibrationLines;
    } rows[] = {
        {"counts as they came", {}, "CH1 (counts)", false},
        {"millivolts", {19.6, -2600, QStringLiteral("mV")}, "CH1 (mV)", true},
        {"volts, which sigrok's own label says", {0.0196, -2.6, QStringLiteral("V")}, "CH1", true},
        {"a unit of the person's own", {0.5, 0, QStringLiteral("°C")}, "CH1 (°C)", true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.sr"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        files::SessionOptions options;
        options.calibration = row.calibration;
        const QByteArray metadata = files::SessionMetadata(options);
        EXPECT_EQ(metadata.contains("# korvane"), row.calibrationLines) << metadata.toStdString();
        EXPECT_FALSE(metadata.contains("=\n")) << "no key without its value\n" << metadata.toStdString();
        ASSERT_EQ(WriteSession(path, RandomFrames(2, 3), options), "");
        const std::string csv = SigrokCli(path.toStdString(), "-O csv");
        EXPECT_NE(csv.find(std::string("; Channels (1/1): ") + row.label + "\n"), std::string::npos) << csv;
        EXPECT_NE(SigrokCli(path.toStdString(), "--show").find(std::string("- ") + row.label + ": analog"),
                  std::string::npos);
        files::SessionReader reader;
        ASSERT_TRUE(reader.open(path).ok());
        EXPECT_EQ(reader.options().channel, QStringLiteral("CH1"));
        EXPECT_EQ(reader.options().calibration.unit, row.calibration.unit);
        EXPECT_EQ(reader.options().calibration.gain, row.calibration.gain);
    }
}

// Refused before anything is written: the reason in words, nothing left beside.
TEST(Session, WhatCannotHoldASessionIsRefused)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.sr"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString path;
        QString why;
    } rows[] = {
        {dir.path(), QStringLiteral("it is a directory")},
        {pipe, QStringLiteral("it is a named pipe")},
        {QStringLiteral("/dev/full"), QStringLiteral("it is not a file")},
        {dir.filePath(QStringLiteral("gone/s.sr")), QStringLiteral("No such file or directory")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        files::SessionWriter writer;
        EXPECT_EQ(writer.open(row.path, {}).message(),
                  QStringLiteral("Cannot write the session %1: %2.").arg(row.path, row.why));
        EXPECT_FALSE(writer.isOpen());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pipe.sr")});
}

// A write that fails is said at that frame, in the words a recording uses;
// the session then holds the whole frames before it. The limit is the
// process's: a child writes under it.
TEST(Session, AFailedWriteStopsItAtThatFrameWithTheFramesBeforeKept)
{
    const qint64 frame = 513 * 4;
    std::vector<std::pair<std::string, qint64>> limits = {
        {"exactly two frames", 2 * frame},
        {"a byte more than two frames", 2 * frame + 1},
        {"a byte short of three frames", 3 * frame - 1},
        {"less than one frame", 100},
    };
    const unsigned seed = 11;
    std::mt19937 random(seed);
    for (int i = 0; i < 3; ++i)
        limits.emplace_back("seed 11, draw " + std::to_string(i),
                            std::uniform_int_distribution<qint64>(frame, 6 * frame)(random));
    QTemporaryDir dir;
    const QString limitWords =
        QStringLiteral("the file has reached the largest size allowed (the limit of ulimit -f, or of the file system)");
    int n = 0;
    for (const auto& [name, limit] : limits) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QStringLiteral("limit %1.sr").arg(++n));
        Child child({"session-limit", QFile::encodeName(path).toStdString(), std::to_string(limit), "8"});
        const QString count = child.line(), failure = child.line(), closed = child.line();
        EXPECT_EQ(child.finish(), 0);
        const long fit = static_cast<long>(limit / frame);
        const bool kept = fit > 0; // under a limit smaller than a frame, not even the archive's head fits
        EXPECT_EQ(count, QStringLiteral("frames %1").arg(fit)) << "said at the frame that did not fit";
        EXPECT_EQ(failure,
                  QStringLiteral("The recording to %1 stopped: %2. The %3 frames written before %4")
                      .arg(path, limitWords)
                      .arg(fit)
                      .arg(kept ? QStringLiteral("are kept.") : QStringLiteral("were lost with it.")));
        EXPECT_EQ(closed, QString()) << "nothing more to say at its close";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".frames")),
                  QStringList())
            << "no spool left";
        if (!kept) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        const std::vector<double> read = SigrokValues(path.toStdString());
        ASSERT_EQ(read.size(), static_cast<std::size_t>(fit) * 513);
        for (std::size_t i = 0; i < read.size(); ++i) {
            const std::int16_t counts = SessionFrame(static_cast<long>(i / 513) + 1)[i % 513];
            ASSERT_TRUE(counts < 0 ? std::isnan(read[i]) : read[i] == counts) << "sample " << i;
        }
    }
}

// One writer at a time, as a recording: another program's open session is
// refused naming it, and once it is closed the file is free.
TEST(Session, AnotherProgramsSessionIsRefusedNamingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared %1.sr"));
    const auto held = [&](pid_t pid) {
        return path + QStringLiteral(" is being recorded by another program (pid %1).").arg(pid);
    };
    {
        Child first({"session-hold", QFile::encodeName(path).toStdString()});
        ASSERT_EQ(first.line(), QStringLiteral("ready"));
        files::SessionWriter here;
        EXPECT_EQ(here.open(path, {}).message(), held(first.pid()));
        EXPECT_FALSE(here.isOpen());
        Child second({"session-hold", QFile::encodeName(path).toStdString()});
        EXPECT_EQ(second.line(), held(first.pid()));
    }
    files::SessionWriter here;
    ASSERT_TRUE(here.open(path, {}).ok());
    ASSERT_TRUE(here.append(SessionFrame(1)).ok());
    Child other({"session-hold", QFile::encodeName(path).toStdString()});
    EXPECT_EQ(other.line(), held(getpid()));
    files::SessionWriter again; // a second writer in this program: refused too
    EXPECT_FALSE(again.open(path, {}).ok());
    EXPECT_TRUE(here.append(SessionFrame(2)).ok()) << "the refused ones did not disturb it";
    ASSERT_TRUE(here.close().ok());
    EXPECT_EQ(SigrokValues(path.toStdString()).size(), 2u * 513);
}

// A frame this program does not take is named by its place in the session.
TEST(Session, ASkippedFrameIsNamedByItsNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skip.sr"));
    std::vector<Frame> frames = RandomFrames(3, 9);
    frames[1][5] = 300; // past the board's range
    ASSERT_EQ(WriteSession(path, frames, {}), "");
    files::RecordingReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    values::Frame back;
    while (reader.next(back)) { }
    EXPECT_EQ(reader.skipped(), 1);
    EXPECT_TRUE(reader.skippedText().contains(QStringLiteral(": frame 2 ("))) << reader.skippedText().toStdString();
    EXPECT_FALSE(reader.skippedText().contains(QStringLiteral("line"))) << reader.skippedText().toStdString();
}

} // namespace
