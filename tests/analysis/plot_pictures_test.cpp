// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Each plot of the analysis window saved or copied as a picture: the view as
// it stands, axes and marks included, with the frame's line under it, where
// the chooser says and starting in the data folder.

#include "analysis/qt/chart_view.h"
#include "analysis/qt/plot_pictures.h"
#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace analysis;

struct Shown {
    Shown()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window.setDataFolder(data.path());
        window.setTriggerSettings({TriggerMode::Normal, Edge::Rising, 128});
        window.setFileChooser([this](const QString& title, const QString& suggested, const QString& filters) {
            asked.push_back({title, suggested, filters});
            return chosen;
        });
        window.setMessageSink([this](const QString& text) { messages.push_back(text); });
        window.resize(900, 700);
        window.show();
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 7, sineFrame(128, 80, 64), 0));
        // A chart lays its axes out from an event that the first pass posts.
        for (int i = 0; i < 2; ++i)
            QApplication::processEvents();
    }
    PlotPictureMenu* menu(const char* name) const
    {
        return window.findChild<PlotPictureMenu*>(QString::fromLatin1(name));
    }
    QString frameLine() const { return window.findChild<QLabel*>(QStringLiteral("HistoryText"))->text(); }

    QTemporaryDir data;
    AnalysisWindow window;
    struct Asked {
        QString title, suggested, filters;
    };
    std::vector<Asked> asked;
    QString chosen;
    std::vector<QString> messages;
};

// The rows of the picture under the view: the frame's line, some of it ink.
bool LineHasInk(const QImage& image, int viewHeight)
{
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = viewHeight * static_cast<int>(image.devicePixelRatio()); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

TEST(PlotPictures, SavedAsPngAndSvgWithTheAxesAndTheFrameLine)
{
    Shown shown;
    ASSERT_FALSE(shown.frameLine().isEmpty());
    const struct {
        const char* name;
        const char* menu;
        QWidget* view;
        const char* file;
    } rows[] = {
        {"the trace as PNG", "tracePicture", shown.window.traceView(), "t.png"},
        {"the trace as SVG", "tracePicture", shown.window.traceView(), "t.svg"},
        {"the spectrum as PNG", "spectrumPicture", nullptr, "s.png"},
        {"the spectrum as SVG", "spectrumPicture", nullptr, "s.SVG"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlotPictureMenu* menu = shown.menu(row.menu);
        ASSERT_NE(menu, nullptr);
        const auto* view = qobject_cast<QWidget*>(menu->parent());
        shown.chosen = QDir(shown.data.path()).filePath(QString::fromLatin1(row.file));
        shown.asked.clear();
        menu->save();
        ASSERT_EQ(shown.asked.size(), 1u);
        EXPECT_EQ(shown.asked[0].title, QStringLiteral("Save picture"));
        EXPECT_TRUE(shown.asked[0].suggested.startsWith(shown.data.path())) << "starts in the data folder";
        EXPECT_TRUE(shown.asked[0].filters.contains(QStringLiteral("*.svg")));
        EXPECT_TRUE(shown.messages.empty());
        QFile file(shown.chosen);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (shown.chosen.endsWith(QStringLiteral("png"))) {
            QImage image;
            ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
            EXPECT_EQ(image.width(), view->width());
            EXPECT_GT(image.height(), view->height()) << "room for the frame's line";
            EXPECT_TRUE(LineHasInk(image, view->height()));
        } else {
            EXPECT_TRUE(bytes.startsWith("<?xml")) << bytes.left(40).toStdString();
            EXPECT_TRUE(bytes.contains(shown.frameLine().toHtmlEscaped().toUtf8().left(8))) << "the frame's line";
            const auto* chart = qobject_cast<const QChartView*>(view)->chart();
            for (const QAbstractAxis* axis : chart->axes())
                EXPECT_TRUE(bytes.contains(axis->titleText().toHtmlEscaped().toUtf8()))
                    << axis->titleText().toStdString();
        }
    }
}

TEST(PlotPictures, CopiedPictureIsTheSavedOneAndAFailureIsSaid)
{
    Shown shown;
    PlotPictureMenu* menu = shown.menu("tracePicture");
    ASSERT_NE(menu, nullptr);
    menu->copy();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), PlotPicture(shown.window.traceView(), shown.frameLine()).image().size());

    shown.chosen = QDir(shown.data.path()).filePath(QStringLiteral("no such folder/t.png"));
    menu->save();
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_TRUE(shown.messages[0].startsWith(QStringLiteral("Could not write ") + shown.chosen));
    shown.chosen.clear();
    shown.messages.clear();
    menu->save();
    EXPECT_TRUE(shown.messages.empty()) << "cancelled: nothing said";
}

// A right click asks for the menu; a right drag pans and asks for nothing.
TEST(PlotPictures, ARightClickAsksForTheMenuARightDragPans)
{
    Shown shown;
    TraceView* view = shown.window.traceView();
    // The menu itself would wait for a choice: the request is what is looked at.
    QObject::disconnect(view, &TraceView::menuAsked, shown.menu("tracePicture"), nullptr);
    QSignalSpy asked(view, &TraceView::menuAsked);
    auto press = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    const QPoint at = view->viewport()->rect().center();
    press(QEvent::MouseButtonPress, at, Qt::RightButton);
    press(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(asked.count(), 1);
    const double left = view->xAxis()->min();
    press(QEvent::MouseButtonPress, at, Qt::RightButton);
    press(QEvent::MouseMove, at + QPoint(40, 0), Qt::RightButton);
    press(QEvent::MouseButtonRelease, at + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_LT(view->xAxis()->min(), left) << "panned";
}

} // namespace
