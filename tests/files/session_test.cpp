// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sessions as another program reads them (sigrok-cli) and as this one reads
// them back.

#include "files/recording_reader.h"
#include "files/session.h"
#include "tests/support/sigrok_cli.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using Frame = std::vector<std::int16_t>;

// Frames of random counts with some missing, from a seed.
std::vector<Frame> RandomFrames(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Frame> frames(static_cast<std::size_t>(count), Frame(513));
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
        files::RecordedFrame back;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            ASSERT_TRUE(reader.next(back)) << "frame " << f << ": " << reader.error().toStdString();
            EXPECT_EQ(back.samples, frames[f]) << "frame " << f;
            EXPECT_EQ(back.number, static_cast<long>(f + 1));
            EXPECT_EQ(back.missing, std::count(frames[f].begin(), frames[f].end(), -1));
            EXPECT_FALSE(back.suspect.has_value()) << "a session keeps no suspect count";
        }
        EXPECT_FALSE(reader.next(back));
        EXPECT_EQ(reader.skipped(), 0);
        EXPECT_EQ(reader.bytesRead(), reader.totalBytes());
    }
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
        EXPECT_NE(shown.find("- Probe: analog"), std::string::npos) << shown;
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

} // namespace
