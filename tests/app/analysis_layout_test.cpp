// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's history row as a person sees it, in each language the
// program speaks and at each width the window can take.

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

} // namespace
