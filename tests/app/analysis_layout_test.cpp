// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's history row as a person sees it, in each language the
// program speaks and at each width the window can take.

#include "analysis/chart_view.h"
#include "analysis/window.h"
#include "app/translation.h"
#include "tests/analysis/frames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Nothing of the row lies under another part of it, and every text is whole.
TEST(AnalysisLayout, TheHistoryRowFitsAtEveryWidthInEveryLanguage)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    struct English {
        ~English() { app::InstallTranslation(QLocale::c()); }
    } restore;
    const struct {
        const char* name;
        QLocale locale;
    } languages[] = {{"English", QLocale::c()}, {"Russian", QLocale(QStringLiteral("ru_RU"))}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        app::InstallTranslation(language.locale);
        analysis::AnalysisWindow window;
        window.setTriggerSettings({analysis::TriggerMode::Off});
        window.findChild<QSpinBox*>(QStringLiteral("HistorySize"))->setValue(100000);
        // The longest the line says: a number of many digits, looking back at a frame out of step.
        for (long n = 1; n <= 3; ++n)
            window.takeFrame(std::chrono::system_clock::now(), 9999990 + n, sineFrame(128, 60, 64), 100);
        window.showHistoryFrame(1);
        window.show();
        const int least = window.minimumSizeHint().width();
        for (const int width : {least, least + 37, 1024, 1280, 1920}) {
            SCOPED_TRACE(width);
            window.resize(width, 700);
            QApplication::processEvents();
            ASSERT_LE(window.width(), std::max(width, least));
            std::vector<QWidget*> row;
            for (const char* name : {"HistorySlider", "HistoryText", "HistorySize", "ExportFrame", "ExportHistory"})
                row.push_back(window.findChild<QWidget*>(QLatin1String(name)));
            const auto place = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
            for (std::size_t a = 0; a < row.size(); ++a) {
                ASSERT_NE(row[a], nullptr);
                EXPECT_TRUE(window.rect().contains(place(row[a]))) << row[a]->objectName().toStdString();
                for (std::size_t b = a + 1; b < row.size(); ++b)
                    EXPECT_FALSE(place(row[a]).intersects(place(row[b])))
                        << row[a]->objectName().toStdString() << " and " << row[b]->objectName().toStdString();
            }
            EXPECT_GE(row[0]->width(), window.width() / 2) << "a slider long enough to pick a frame with";
            const auto* line = window.findChild<QLabel*>(QStringLiteral("HistoryText"));
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width())
                << line->text().toStdString();
            for (const char* name : {"ExportFrame", "ExportHistory"}) {
                const auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
                EXPECT_GE(button->width(), button->sizeHint().width()) << name;
            }
            const auto* keep = window.findChild<QSpinBox*>(QStringLiteral("HistorySize"));
            EXPECT_GE(keep->width(), keep->sizeHint().width()) << keep->text().toStdString();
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
    struct English {
        ~English() { app::InstallTranslation(QLocale::c()); }
    } restore;
    const struct {
        const char* name;
        QLocale locale;
    } languages[] = {{"English", QLocale::c()}, {"Russian", QLocale(QStringLiteral("ru_RU"))}};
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
    for (const auto& language : languages) {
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
            EXPECT_TRUE(window.rect().contains(QRect(line->mapTo(&window, QPoint()), line->size())));
            const auto* calibration = window.findChild<QAbstractButton*>(QStringLiteral("Calibration"));
            EXPECT_GE(calibration->width(), calibration->sizeHint().width());
        }
        window.close();
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace
