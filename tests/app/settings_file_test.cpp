// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's settings file, read by the real windows the way the program
// starts them: whatever the file holds, the windows open as they would without
// one, and what a window writes when it closes it reads back.

#include "analysis/qt/window.h"
#include "app/ports.h"
#include "app/scope_window.h"
#include "files/settings.h"
#include "tests/analysis/frames.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_board.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace {

// In the test program's own folder (tests/support/qt_test_main.cpp).
QString settingsFile()
{
    return files::OpenSettings().fileName();
}

// Qt reads a settings file again only when its size or time changed: each file
// written here gets a time of its own, far from any Qt writes.
void writeSettings(const QByteArray& content)
{
    static int written = 0;
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile f(settingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << settingsFile().toStdString();
    ASSERT_EQ(f.write(content), content.size());
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'000'000'000 + ++written); // in 2001
    ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
}

void removeSettings()
{
    QFile::remove(settingsFile());
    QDir(settingsFile()).removeRecursively();
}

// The analysis window's controls as a person reads them.
std::string controlsText(const QWidget& w)
{
    auto index = [&w](const char* name) { return std::to_string(w.findChild<QComboBox*>(name)->currentIndex()); };
    auto number = [&w](const char* name) { return std::to_string(w.findChild<QSpinBox*>(name)->value()); };
    return "trigger " + index("TriggerMode") + ", edge " + index("TriggerEdge") + ", level " + number("TriggerLevel") +
        ", position " + number("TriggerPosition") + ", sample rate " +
        std::to_string(w.findChild<QDoubleSpinBox*>("SampleRate")->value()) + ", window " + index("WindowFunction") +
        ", scale " + index("SpectrumScale") + ", remove DC " +
        std::to_string(w.findChild<QCheckBox*>("RemoveDc")->isChecked()) + ", keep " + number("HistorySize") +
        ", size " + std::to_string(w.width()) + "x" + std::to_string(w.height());
}

// What a person sees after the program starts with the analysis window and
// takes one frame with "Start".
struct Seen {
    std::string controls;
    bool reopens = false;
    std::string com4;
    std::vector<std::int16_t> shown;
    std::vector<double> spectrum;
    QString measurements;
};

// The way the program starts: the ports' choices and the reopen setting read
// from the settings, then the window, then the analysis window.
Seen startAsTheProgramDoes(const std::vector<std::int16_t>& frame)
{
    boardlink::PortMap map;
    app::LoadStoredChoices(map);
    const QTemporaryDir data;
    RecordingBoard board;
    app::ScopeWindow window(board, board, data.path());
    window.setMessageSink([](const QString&, const QString&) {});
    window.setReopen(app::StoredReopen());
    window.load();
    const analysis::AnalysisWindow* analysis = window.showAnalysis();
    board.bytes.assign(frame.begin(), frame.end());
    window.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return analysis->history().size() == 1; }, 5000));
    Seen seen;
    seen.controls = controlsText(*analysis);
    seen.reopens = window.reopens();
    seen.com4 = map.resolve(4).device;
    seen.shown = analysis->shownFrame();
    seen.spectrum = analysis->spectrum().level;
    // All of the copied text but the time the frame came, which differs from run to run.
    QStringList copied = analysis->measurementsText().split(QLatin1Char('\n'));
    copied.removeIf([](const QString& line) { return line.startsWith(QLatin1String("time\t")); });
    seen.measurements = copied.join(QLatin1Char('\n'));
    return seen;
}

TEST(SettingsFile, HostileFilesOpenTheWindowsAsNoFileDoes)
{
    // A file made of noise, with a few lines that almost mean something.
    QByteArray noise("\x00\xff\xfe[analysis\nwindow=\x07\n=\n[ports]]\nreopen\n\\", 40);
    std::mt19937 random(26);
    for (int i = 0; i < 4096; ++i)
        noise.append(static_cast<char>(random() & 0xff));
    const struct {
        const char* name;
        QByteArray file; // empty with `directory`
        bool directory = false;
    } cases[] = {
        {"out of range",
         "[analysis]\ntrigger=99\nedge=2\nlevel=256\nposition=513\nsampleRate=2e9\nwindow=7\nhistory=0\n"},
        {"negative", "[analysis]\ntrigger=-1\nedge=-1\nlevel=-1\nposition=-1\nsampleRate=-1\nwindow=-1\nhistory=-5\n"},
        {"not a number", "[analysis]\nsampleRate=nan\nlevel=nan\nposition=nan\nwindow=nan\nhistory=nan\n"},
        {"infinite", "[analysis]\nsampleRate=inf\nlevel=-inf\nhistory=inf\n"},
        // 2^32 + 2 and 2^32 + 200: a number cut to 32 bits is in range.
        {"past 32 bits", "[analysis]\ntrigger=4294967298\nlevel=4294967496\nsampleRate=1e400\n"},
        {"words",
         "[analysis]\ntrigger=Normal\nedge=Falling\nwindow=Hamming\nsampleRate=fast\ndecibels=0\nremoveDc=0\n"
         "history=many\ngeometry=not a geometry\n[ports]\nreopen=banana\nCOM4=a, b\n"},
        {"noise", noise},
        {"empty", ""},
        {"a directory", "", true},
    };
    const auto frame = sineFrame(128, 60, 64);
    removeSettings();
    const Seen expected = startAsTheProgramDoes(frame);
    ASSERT_EQ(expected.shown, frame) << "without a file the trigger is off";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeSettings();
        if (c.directory)
            ASSERT_TRUE(QDir().mkpath(settingsFile()));
        else
            writeSettings(c.file);
        const Seen seen = startAsTheProgramDoes(frame);
        EXPECT_EQ(seen.controls, expected.controls);
        EXPECT_EQ(seen.reopens, expected.reopens);
        EXPECT_EQ(seen.com4, expected.com4);
        EXPECT_EQ(seen.shown, expected.shown);
        EXPECT_EQ(seen.spectrum, expected.spectrum);
        EXPECT_EQ(seen.measurements, expected.measurements);
    }
}

// Every setting away from its default, written as the window closes and read
// back from the file's text.
TEST(SettingsFile, WhatTheAnalysisWindowWritesItReadsBack)
{
    removeSettings();
    const std::string defaults = controlsText(analysis::AnalysisWindow());
    std::string closed;
    {
        analysis::AnalysisWindow window;
        window.setTriggerSettings({analysis::TriggerMode::Normal, analysis::Edge::Falling, 200, 3, 300});
        window.setSpectrumSettings({analysis::WindowFunction::BlackmanHarris, false, false});
        window.setSampleRate(48000.5);
        window.findChild<QSpinBox*>(QStringLiteral("HistorySize"))->setValue(250);
        window.resize(700, 500);
        window.show();
        window.close();
        closed = controlsText(window);
    }
    QFile f(settingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("sampleRate=48000.5\n")) << text.toStdString();
    f.close();
    writeSettings(text); // read again from the text, not from what Qt kept of it

    EXPECT_NE(closed, defaults);
    EXPECT_EQ(controlsText(analysis::AnalysisWindow()), closed);
}

} // namespace
