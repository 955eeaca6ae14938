// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// korvane-scope --view FILE: the command line read, then the analysis window
// alone with the file's frames in its history.

#include "analysis/history.h"
#include "app/command_line.h"
#include "app/view.h"
#include "files/recording.h"
#include "tests/analysis/frames.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace {

std::vector<std::int16_t> rampFrame(int start)
{
    std::vector<std::int16_t> f(values::kSamples);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<std::int16_t>((start + static_cast<int>(i)) % 256);
    return f;
}

// A recording as the recorder writes it, with rows among the frames that are none.
QString writeRecording(const QTemporaryDir& folder, const std::vector<std::vector<std::int16_t>>& frames)
{
    QByteArray csv = files::RecordingHeader();
    const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    for (std::size_t n = 0; n < frames.size(); ++n) {
        csv +=
            files::RecordingRow(FrameOf(at + std::chrono::milliseconds(500 * n), static_cast<long>(n + 1), frames[n]));
        if (n == 0)
            csv += "not,a,frame\n";
    }
    csv += "2026-01-01T00:00:00.000Z,9,0,1,2\n";
    const QString path = folder.filePath(QStringLiteral("bench.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        return {};
    return path;
}

TEST(View, TheCommandLineNamesTheFileAndOpensNoPort)
{
    const QTemporaryDir folder;
    const QString path = writeRecording(folder, {rampFrame(0)});
    ASSERT_FALSE(path.isEmpty());
    const auto read = app::ReadCommandLine({QStringLiteral("korvane-scope"), QStringLiteral("--view"), path});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(read));
    const app::CommandLine& line = std::get<app::CommandLine>(read);
    EXPECT_EQ(line.mode, app::Mode::View);
    EXPECT_EQ(line.view, path);
    EXPECT_TRUE(line.ports.empty());
}

TEST(View, TheFramesOfARecordingFillTheHistoryAndTheSkippedRowsAreSaidOnce)
{
    const QTemporaryDir folder;
    const std::vector<std::vector<std::int16_t>> frames = {rampFrame(0), rampFrame(40), rampFrame(80)};
    const QString path = writeRecording(folder, frames);
    ASSERT_FALSE(path.isEmpty());
    QStringList said;
    const auto window = app::ViewRecording(path, folder.path(), [&](const QString& text) { said << text; });
    QSignalSpy opened(window.get(), &analysis::AnalysisWindow::recordingOpened);
    ASSERT_TRUE(opened.wait(20000));
    EXPECT_TRUE(opened.at(0).at(0).toBool());
    ASSERT_EQ(window->history().size(), frames.size());
    for (std::size_t n = 0; n < frames.size(); ++n) {
        EXPECT_EQ(window->history().samples(n), frames[n]) << "frame " << n;
        EXPECT_EQ(window->history().number(n), static_cast<long>(n + 1));
    }
    EXPECT_EQ(window->shownFrame(), frames[0]) << "the first frame read is the one shown";
    EXPECT_EQ(window->statusText(), QStringLiteral("3 frames opened"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("2 rows skipped: line 3"))) << said[0].toStdString();
    EXPECT_FALSE(window->findChild<QProgressBar*>(QStringLiteral("LoadProgress"))->isVisible());
    EXPECT_TRUE(window->isVisible());
}

// A recording made under a calibration has its setup beside it: --view reads
// it, puts it in force and says so on the standard error, once; a --setup
// given is in force instead, and the one beside is not said to be.
TEST(View, TheSetupBesideARecordingIsInForceAndSaid)
{
    analysis::Setup given;
    given.calibration = {0.5, 1, "mA"};
    const struct {
        const char* name;
        bool beside;
        std::optional<analysis::Setup> setup;
        analysis::Calibration calibration;
    } rows[] = {
        {"none beside", false, std::nullopt, {}},
        {"a calibration beside", true, std::nullopt, {0.02, -2.5, "V"}},
        {"one beside and --setup", true, given, {0.5, 1, "mA"}},
        {"--setup alone", false, given, {0.5, 1, "mA"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QTemporaryDir folder;
        const QString path = writeRecording(folder, {rampFrame(0)});
        ASSERT_FALSE(path.isEmpty());
        const QString setup = path + QStringLiteral(".setup.ini");
        if (row.beside) {
            QFile file(setup);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[calibration]\ngain=0.02\noffset=-2.5\nunit=V\n");
        }
        QStringList noted;
        const auto window = app::ViewRecording(
            path, folder.path(), [](const QString&) {}, [&](const QString& line) { noted << line; }, row.setup);
        QSignalSpy opened(window.get(), &analysis::AnalysisWindow::recordingOpened);
        ASSERT_TRUE(opened.wait(20000));
        EXPECT_EQ(window->setup().calibration, row.calibration);
        const bool besideInForce = row.beside && !row.setup;
        EXPECT_EQ(noted,
                  besideInForce ? QStringList{QStringLiteral("the setup beside the recording is in force: ") + setup}
                                : QStringList{});
        EXPECT_EQ(window->statusText(),
                  besideInForce ? QStringLiteral("1 frame opened; setup from ") + QFileInfo(setup).fileName()
                                : QStringLiteral("1 frame opened"));
    }
}

} // namespace
