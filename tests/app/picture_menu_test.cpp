// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/picture_menu.h"

#include "app/actions.h"
#include "app/cycle.h"
#include "app/dialogs.h"
#include "app/recorder.h"
#include "plot/widget.h"
#include "tests/support/context_menu.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_board.h"
#include "tests/support/stepped_ticker.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using app::Actions;

class PictureMenuTest : public ::testing::Test {
protected:
    PictureMenuTest()
        : picture(new plot::PlotWidget(&window)),
          cycle(board, board, &window, std::make_unique<SteppedTicker>()),
          actions(cycle),
          recorder(dialogs),
          menu({picture, &stores, [this] { return spectrumShown; }}, dataDir, recorder, actions, dialogs,
               actions.add(QStringLiteral("Analysis\u2026"), Actions::Held, [this] { ++analyses; }))
    {
        picture->resize(545, 289);
        dialogs.message = [this](const QString& m, const QString&) { messages << m; };
        dialogs.log = [](const QString&) {};
        dialogs.chooseFile = [this](const QString&, const QString& suggested, const QString&) {
            this->suggested = QFileInfo(suggested).fileName();
            return chosen;
        };
    }
    QStringList pick(const QString& entry) { return PickFromContextMenu(picture, entry); }

    QTemporaryDir dir;
    files::DataDir dataDir{dir.path()};
    values::Stores stores;
    bool spectrumShown = false;
    QWidget window;
    plot::PlotWidget* picture;
    RecordingBoard board;
    app::Dialogs dialogs;
    app::Cycle cycle;
    Actions actions;
    app::Recorder recorder;
    app::PictureMenu menu;
    int analyses = 0;
    QStringList messages;
    QString suggested, chosen;
};

// "Record…" becomes "Stop recording" with what is recorded so far, and back.
TEST_F(PictureMenuTest, TheRecordingEntryFollowsTheRecording)
{
    EXPECT_EQ(pick(QString()),
              (QStringList{"Save picture\u2026", "Copy picture", "Analysis\u2026", "Export data\u2026", "Record\u2026",
                           "Open data folder"}));
    chosen = dir.filePath(QStringLiteral("frames.csv"));
    pick(QStringLiteral("Record\u2026"));
    EXPECT_EQ(suggested, QLatin1String("recording.csv"));
    ASSERT_TRUE(recorder.recording());
    recorder.take(boardlink::Frame{});
    recorder.take(boardlink::Frame{});
    const QString stop = QStringLiteral("Stop recording (2 frames in frames.csv)");
    EXPECT_TRUE(pick(stop).contains(stop));
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(pick(QString()).contains(QStringLiteral("Record\u2026")));
    pick(QStringLiteral("Analysis\u2026"));
    EXPECT_EQ(analyses, 1) << "the window's own entry";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// The numbers of what the plot shows: the samples, or the spectrum once one
// is drawn; a cancelled dialog writes nothing.
TEST_F(PictureMenuTest, ExportOffersWhatThePlotShows)
{
    const struct {
        const char* name;
        bool spectrum;
        const char* file;
        const char* header;
    } rows[] = {
        {"samples", false, "samples.csv", "sample,value\n"},
        {"spectrum", true, "spectrum.csv", "bin,magnitude\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        spectrumShown = row.spectrum;
        chosen.clear();
        pick(QStringLiteral("Export data\u2026"));
        EXPECT_EQ(suggested, QLatin1String(row.file));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        chosen = dir.filePath(QLatin1String(row.file));
        pick(QStringLiteral("Export data\u2026"));
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(row.header));
        f.remove();
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PictureMenuTest, APictureThatCannotBeWrittenSaysWhichAndWhy)
{
    chosen = dir.filePath(QStringLiteral("no such folder/scope.png"));
    pick(QStringLiteral("Save picture\u2026"));
    EXPECT_EQ(suggested, QLatin1String("scope.png"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Could not write %1: ").arg(chosen)))
        << messages[0].toStdString();
}

} // namespace

namespace {

// "Publish to MQTT…": the address asked for and checked, kept for next time
// without its password, and "Stop publishing" while it runs.
TEST_F(PictureMenuTest, PublishingIsAskedForCheckedAndKeptWithoutItsPassword)
{
    EXPECT_FALSE(pick(QString()).contains(QStringLiteral("Publish to MQTT\u2026"))) << "only where it is wired";
    QString publishingTo;
    std::vector<mqtt::BrokerUrl> started;
    menu.setPublishing({[&] { return publishingTo; },
                        [&](const mqtt::BrokerUrl& url) {
                            started.push_back(url);
                            publishingTo = mqtt::Shown(url);
                        },
                        [&] { publishingTo.clear(); }});
    QStringList labels;
    QString answer;
    dialogs.askText = [&](const QString&, const QString& label) {
        labels << label;
        return answer;
    };

    answer = QStringLiteral("mqtt://h/lab/+");
    pick(QStringLiteral("Publish to MQTT\u2026"));
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String("without + or #"))) << messages[0].toStdString();

    answer = QStringLiteral(" mqtt://ann:pw@h:1884/lab/rig ");
    pick(QStringLiteral("Publish to MQTT\u2026"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].host, "h");
    EXPECT_EQ(started[0].port, 1884);
    EXPECT_EQ(started[0].base, "lab/rig");
    EXPECT_EQ(started[0].password, "pw");

    const QString stop = QStringLiteral("Stop publishing to mqtt://ann@h:1884/lab/rig");
    EXPECT_TRUE(pick(stop).contains(stop));
    EXPECT_TRUE(publishingTo.isEmpty());

    answer.clear(); // cancelled
    pick(QStringLiteral("Publish to MQTT\u2026"));
    EXPECT_EQ(started.size(), 1u);
    ASSERT_EQ(labels.size(), 3);
    EXPECT_FALSE(labels[1].contains(QLatin1String("Last time")));
    EXPECT_TRUE(labels[2].endsWith(QLatin1String("Last time: mqtt://ann@h:1884/lab/rig"))) << labels[2].toStdString();
    EXPECT_FALSE(labels[2].contains(QLatin1String("pw")));
}

} // namespace
