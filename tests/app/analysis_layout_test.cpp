// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window as a person sees it, in each language the program
// speaks and at each width the window can take.

#include "analysis/qt/chart_view.h"
#include "analysis/qt/waterfall_view.h"
#include "analysis/qt/window.h"
#include "app/translation.h"
#include "tests/analysis/frames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

// Beside the scope's window (696 px) on a 1366 px screen, and on either side
// of it where a window manager centres it on a 1920 px screen (612 px each).
constexpr int kLeastWidth = 600;

// Each language the program speaks; a test that installs one leaves English behind.
struct Language {
    const char* name;
    QLocale locale;
};
const Language kLanguages[] = {{"English", QLocale::c()}, {"Russian", QLocale(QStringLiteral("ru_RU"))}};
struct InEnglishAfter {
    ~InEnglishAfter() { app::InstallTranslation(QLocale::c()); }
};

// Every control the window has, by name: the history's, the trigger's, the
// bench views', the setups', the spectrum's, and the lines that say things.
constexpr const char* kControls[] = {
    "TriggerMode",    "TriggerEdge",   "TriggerLevel",     "TriggerPosition", "ArmSingle",     "SampleRate",
    "Average",        "Persistence",   "ClearPersistence", "KeepReference",   "SaveReference", "LoadReference",
    "WaterfallShown", "OpenRecording", "Calibration",      "SaveSetup",       "LoadSetup",     "WindowFunction",
    "SpectrumScale",  "RemoveDc",      "HistorySlider",    "HistorySize",     "ExportFrame",   "ExportHistory",
    "OnFailure",      "Limits",        "ResetLimitCounts", "PreviousFailure", "NextFailure",
};
constexpr const char* kLines[] = {"TriggerStatus", "Peaks", "HistoryText", "CursorText", "LimitCounts"};
// The plots and the table, each clear of the rest.
constexpr const char* kPanes[] = {"Trace", "Measurements", "Spectrum"};

// Within the column of panels the window scrolls (lower than they need, they
// scroll; never sideways): what a person can scroll to.
bool InPanels(const analysis::AnalysisWindow& window, const QWidget* w)
{
    const auto* panels = window.findChild<QWidget*>(QStringLiteral("AnalysisPanels"));
    return panels->rect().contains(QRect(w->mapTo(panels, QPoint()), w->size()));
}

// Scrolled to (its top to the view's, or as far as the bar goes), it stands
// whole in the window's view, and nothing scrolls sideways.
bool SeenScrolledTo(const analysis::AnalysisWindow& window, const QWidget* w)
{
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("AnalysisScroll"));
    scroll->verticalScrollBar()->setValue(w->mapTo(scroll->widget(), QPoint()).y());
    const QWidget* view = scroll->viewport();
    return view->rect().contains(QRect(w->mapTo(view, QPoint()), w->size())) &&
        scroll->widget()->width() <= view->width();
}

// A label's text within its box, wrapped where it wraps.
bool Whole(const QLabel* line)
{
    const QRect room = line->contentsRect();
    const int flags = line->wordWrap() ? Qt::TextWordWrap : 0;
    const QRect needs = line->fontMetrics().boundingRect(room, flags, line->text());
    return needs.width() <= room.width() && needs.height() <= room.height();
}

// An axis's title as its chart draws it: the text (cut short, it ends in
// "...") and where it stands in the window.
struct DrawnTitle {
    QString text;
    QRect place;
};
DrawnTitle TitleOf(const QChartView* view, const QAbstractAxis* axis)
{
    const QString title = QTextDocumentFragment::fromHtml(axis->titleText()).toPlainText();
    for (QGraphicsItem* item : view->scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            text && !title.isEmpty() && text->isVisible() && text->toPlainText().startsWith(title.left(3))) {
            const QRect inView = view->mapFromScene(text->sceneBoundingRect()).boundingRect();
            return {text->toPlainText(), QRect(view->mapTo(view->window(), inView.topLeft()), inView.size())};
        }
    return {};
}

// The plots' axis titles whole, within their plots, and the time axis's clear
// of the cursors' line under it (laid over it, where the window was laid out
// lower than its rows that wrap needed).
void ExpectTitlesWhole(const analysis::AnalysisWindow& window)
{
    const auto* trace = window.traceView();
    const auto* spectrum = window.findChild<QChartView*>(QStringLiteral("Spectrum"));
    const auto* cursors = window.findChild<QLabel*>(QStringLiteral("CursorText"));
    const QRect cursorLine(cursors->mapTo(&window, QPoint()), cursors->size());
    for (const auto& [view, axis] : {std::pair<const QChartView*, const QAbstractAxis*>{trace, trace->xAxis()},
                                     {trace, trace->yAxis()},
                                     {spectrum, spectrum->chart()->axes(Qt::Vertical).front()}}) {
        const DrawnTitle title = TitleOf(view, axis);
        const QString whole = QTextDocumentFragment::fromHtml(axis->titleText()).toPlainText();
        EXPECT_EQ(title.text, whole) << "cut short; the plot " << view->height() << " high, the window "
                                     << window.width() << "x" << window.height();
        EXPECT_TRUE(QRect(view->mapTo(&window, QPoint()), view->size()).contains(title.place)) << whole.toStdString();
        EXPECT_FALSE(title.place.intersects(cursorLine)) << whole.toStdString() << " under the cursors' line";
    }
}

// From the window's least width to a wide screen, in each language: nothing
// lies under anything else, nothing is outside the window or narrower than it
// asks, every line's text is whole, the plots' axis titles are whole and clear
// of the lines (the spectrum's linear one the longest), and the slider is long
// enough to pick a frame with. The least width lets the window stand beside
// the scope's.
TEST(AnalysisLayout, EveryControlFitsAtEveryWidthInEveryLanguage)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const InEnglishAfter restore;
    for (const auto& language : kLanguages) {
        SCOPED_TRACE(language.name);
        app::InstallTranslation(language.locale);
        analysis::AnalysisWindow window;
        window.setTriggerSettings({analysis::TriggerMode::Off});
        window.setSpectrumSettings({analysis::WindowFunction::Hann, false, true});
        // A limit in force: its counts and the steps between failures shown too.
        analysis::Setup limited;
        limited.limits[analysis::IndexOf(analysis::Quantity::PeakToPeak)] = {std::nullopt, 100.0};
        window.applySetup(limited);
        window.findChild<QSpinBox*>(QStringLiteral("HistorySize"))->setValue(100000);
        // The longest the line says: a number of many digits, looking back at a frame out of step.
        for (long n = 1; n <= 3; ++n)
            window.takeFrame(FrameOf(std::chrono::system_clock::now(), 9999990 + n, sineFrame(128, 60, 64), 100));
        window.showHistoryFrame(1);
        window.show();
        const int least = window.minimumSizeHint().width();
        EXPECT_LE(least, kLeastWidth);
        // 800 high, and as low as it goes at that width (1 asks for less than that).
        for (const auto& [width, height] : std::initializer_list<std::pair<int, int>>{
                 {least, 800}, {least, 1}, {least + 37, 800}, {1024, 800}, {1024, 1}, {1280, 800}, {1920, 800}}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            window.resize(width, height);
            // Rows that wrap ask for their heights in turn: a round of events each.
            for (int round = 0; round < 5; ++round)
                QApplication::processEvents();
            ASSERT_LE(window.width(), std::max(width, least));
            const auto place = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
            std::vector<QWidget*> all;
            for (const char* name : kControls) {
                auto* control = window.findChild<QWidget*>(QLatin1String(name));
                ASSERT_NE(control, nullptr) << name;
                EXPECT_GE(control->width(), control->sizeHint().width()) << name;
                all.push_back(control);
            }
            for (const char* name : kPanes) {
                auto* pane = window.findChild<QWidget*>(QLatin1String(name));
                ASSERT_NE(pane, nullptr) << name;
                EXPECT_GE(pane->height(), pane->minimumHeight()) << name;
                all.push_back(pane);
            }
            for (const char* name : kLines) {
                auto* line = window.findChild<QLabel*>(QLatin1String(name));
                ASSERT_NE(line, nullptr) << name;
                EXPECT_TRUE(Whole(line)) << name << ": " << line->text().toStdString();
                all.push_back(line);
            }
            for (std::size_t a = 0; a < all.size(); ++a) {
                EXPECT_TRUE(InPanels(window, all[a])) << all[a]->objectName().toStdString();
                for (std::size_t b = a + 1; b < all.size(); ++b)
                    EXPECT_FALSE(place(all[a]).intersects(place(all[b])))
                        << all[a]->objectName().toStdString() << " and " << all[b]->objectName().toStdString();
            }
            EXPECT_GE(window.findChild<QSlider*>(QStringLiteral("HistorySlider"))->width(), window.width() / 3)
                << "a slider long enough to pick a frame with";
            // Lower than its panels, the window scrolls to each, the last row
            // too (to the plots' and the table's tops, where they are higher than it).
            for (QWidget* w : all)
                if (w->height() <= window.height()) {
                    EXPECT_TRUE(SeenScrolledTo(window, w)) << w->objectName().toStdString();
                }
            ExpectTitlesWhole(window);
        }
        window.close();
    }
}

// The cursors' line is whole at the window's least width, in each language and
// with the longest numbers and units it says: wrapped where a line is longer
// than the trace is wide, and as high as its lines. The calibration's button
// stands whole on the status line's row.
TEST(AnalysisLayout, TheCursorLineIsWholeAtTheLeastWidthInEveryLanguage)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const InEnglishAfter restore;
    const struct {
        const char* name;
        double rate;
        analysis::Calibration calibration;
        analysis::Cursors cursors;
    } states[] = {
        {"samples and counts", 0, {}, {0.4, 511.6, 0.3, 254.7}},
        {"48 kHz and volts below 0", 48000, {-0.0195, 2.5, "V"}, {1, 511, 1, 254}},
        {"a slow board and a large offset", 0.1, {1e-3, -1e6, "mV"}, {0, 512, 0, 255}},
        {"the longest unit", 1e9, {0.0001234, -1e4, "abcdefghijklmnop"}, {3, 509, 7, 251}},
        {"zoomed far out: numbers of many digits, wrapped",
         1,
         {1e12, -1e15, "abcdefghijklmnop"},
         {-5e6, 5e6, -1e6, 1e6}},
    };
    for (const auto& language : kLanguages) {
        SCOPED_TRACE(language.name);
        app::InstallTranslation(language.locale);
        QLocale::setDefault(language.locale);
        analysis::AnalysisWindow window;
        window.setTriggerSettings({analysis::TriggerMode::Off});
        window.show();
        window.resize(window.minimumSizeHint().width(), 700);
        for (const auto& state : states) {
            SCOPED_TRACE(state.name);
            window.setSampleRate(state.rate);
            window.setCalibration(state.calibration);
            analysis::TraceView* trace = window.traceView();
            trace->setCursorX(0, state.cursors.x1);
            trace->setCursorX(1, state.cursors.x2);
            trace->setCursorY(0, state.cursors.y1);
            trace->setCursorY(1, state.cursors.y2);
            QApplication::processEvents();
            QApplication::processEvents();
            ASSERT_LE(window.width(), window.minimumSizeHint().width());
            const auto* line = window.findChild<QLabel*>(QStringLiteral("CursorText"));
            const QRect room = line->contentsRect();
            const QRect needs = line->fontMetrics().boundingRect(room, Qt::TextWordWrap, line->text());
            EXPECT_LE(needs.width(), room.width()) << line->text().toStdString();
            EXPECT_LE(needs.height(), room.height()) << line->text().toStdString();
            EXPECT_TRUE(InPanels(window, line));
            const auto* calibration = window.findChild<QAbstractButton*>(QStringLiteral("Calibration"));
            EXPECT_GE(calibration->width(), calibration->sizeHint().width());
        }
        window.setCalibration({}); // closed, the window keeps its calibration for the next
        window.close();
    }
    QLocale::setDefault(QLocale::c());
}

// Every text that says a level in the unit, at the window's least width, in
// each language, in counts and in units long and short: the reference's line,
// the peaks and the trigger's level whole, the waterfall's legend as wide as
// its longest text (its "-100 dB" was cut), and in Russian no English word
// left among them.
TEST(AnalysisLayout, TheUnitTextsAreWholeAndTranslatedAtTheLeastWidth)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const InEnglishAfter restore;
    const struct {
        const char* name;
        analysis::Calibration calibration;
        bool decibels;
    } states[] = {
        {"counts in dB", {}, true},
        {"counts, linear", {}, false},
        {"volts, linear", {0.0195, -2.5, "V"}, false},
        {"the longest unit, an offset far out", {1e-3, -1e6, "abcdefghijklmnop"}, false},
    };
    const QStringList english = {"Hz", "dB", "counts", "bin", "Reference", "Peaks"};
    for (const auto& language : kLanguages) {
        SCOPED_TRACE(language.name);
        app::InstallTranslation(language.locale);
        QLocale::setDefault(language.locale);
        const bool russian = language.locale.language() == QLocale::Russian;
        analysis::AnalysisWindow window;
        window.setTriggerSettings({analysis::TriggerMode::Off});
        window.setSampleRate(48000);
        window.setWaterfallShown(true);
        window.show();
        window.resize(window.minimumSizeHint().width(), 700);
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 60, 64), 0));
        window.findChild<QPushButton*>(QStringLiteral("KeepReference"))->click();
        for (const auto& state : states) {
            SCOPED_TRACE(state.name);
            window.setCalibration(state.calibration);
            window.setSpectrumSettings({analysis::WindowFunction::Hann, state.decibels, true});
            window.takeFrame(FrameOf(std::chrono::system_clock::now(), 2, sineFrame(120, 90, 37), 0));
            for (int round = 0; round < 5; ++round)
                QApplication::processEvents();
            ASSERT_LE(window.width(), window.minimumSizeHint().width());
            QStringList said;
            for (const char* name : {"ReferenceDifference", "Peaks", "TriggerStatus"}) {
                const auto* line = window.findChild<QLabel*>(QLatin1String(name));
                ASSERT_NE(line, nullptr) << name;
                EXPECT_FALSE(line->text().isEmpty()) << name;
                EXPECT_TRUE(Whole(line)) << name << ": " << line->text().toStdString();
                EXPECT_TRUE(InPanels(window, line)) << name;
                said << line->text();
            }
            const auto* level = window.findChild<QSpinBox*>(QStringLiteral("TriggerLevel"));
            EXPECT_GE(level->width(), level->sizeHint().width()) << level->text().toStdString();
            said << level->text();
            const analysis::WaterfallView* waterfall = window.waterfallView();
            ASSERT_EQ(waterfall->legend().size(), 3);
            for (const QString& text : waterfall->legend())
                EXPECT_LE(analysis::WaterfallView::kLegendTextLeft + waterfall->fontMetrics().horizontalAdvance(text),
                          waterfall->legendWidth())
                    << text.toStdString();
            EXPECT_GE(waterfall->imageRect().width(), waterfall->width() / 3) << "room left for the rows";
            EXPECT_TRUE(InPanels(window, waterfall));
            said << waterfall->legend();
            for (const QString& word : english)
                for (const QString& text : said) {
                    EXPECT_TRUE(!russian || !text.contains(word)) << text.toStdString();
                }
        }
        window.setCalibration({});
        window.close();
    }
    QLocale::setDefault(QLocale::c());
}

// The frame's line at its longest, the newest of a mean on the trigger whose
// answer was out of step: whole at the window's least width in each language,
// wrapped where it must be.
TEST(AnalysisLayout, TheFrameLineIsWholeAtTheLeastWidthInEveryLanguage)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const InEnglishAfter restore;
    for (const auto& language : kLanguages) {
        SCOPED_TRACE(language.name);
        app::InstallTranslation(language.locale);
        analysis::AnalysisWindow window;
        window.setTriggerSettings({analysis::TriggerMode::Normal, analysis::Edge::Rising, 128, 3, 500});
        window.setAverage(16);
        for (long n = 1; n <= 3; ++n) // rising through 128 at 100: 400 samples outside the frame
            window.takeFrame(FrameOf(std::chrono::system_clock::now(), 9999990 + n, sineFrame(128, 100, 100), 100));
        window.show();
        window.resize(window.minimumSizeHint().width(), 800);
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        const auto* line = window.findChild<QLabel*>(QStringLiteral("HistoryText"));
        EXPECT_TRUE(line->text().contains(QLatin1String(", 400 "))) << line->text().toStdString();
        EXPECT_TRUE(Whole(line)) << line->text().toStdString();
        EXPECT_TRUE(InPanels(window, line));
        window.setAverage(0);
        window.setTriggerSettings({analysis::TriggerMode::Off});
        window.close();
    }
}

} // namespace
