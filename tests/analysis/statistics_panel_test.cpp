// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The statistics' tab of the analysis window: what its table says of the
// frames shown, and "Reset statistics".

#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace analysis;

// The cells of a row, joined by spaces.
std::string RowOf(const QTableWidget* table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << table->item(row, c)->text();
    return cells.join(QLatin1Char(' ')).toStdString();
}

TEST(StatisticsPanel, TheFramesShownSinceTheLastReset)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    AnalysisWindow window;
    window.setTriggerSettings({TriggerMode::Off});
    window.setSampleRate(1000);
    const auto at = std::chrono::system_clock::now();
    window.takeFrame(FrameOf(at, 1, squareFrame(20, 220, 50, 25)));
    window.takeFrame(FrameOf(at, 2, squareFrame(20, 220, 40, 10)));
    std::vector<std::int16_t> missing = squareFrame(0, 255, 10, 5);
    missing[7] = kMissingSample;
    window.takeFrame(FrameOf(at, 3, missing));
    const auto* table = window.findChild<QTableWidget*>(QStringLiteral("Statistics"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 9);
    const QString heads[] = {"current", "min", "max", "mean", "standard deviation", "n", "unit"};
    for (int c = 0; c < table->columnCount(); ++c)
        EXPECT_EQ(table->horizontalHeaderItem(c)->text(), heads[c]);
    EXPECT_EQ(table->verticalHeaderItem(6)->text(), QLatin1String("period"));
    EXPECT_EQ(RowOf(table, 6), "- 40.0000 50.0000 45.0000 7.0711 2/3 ms")
        << "periods of 50 and 40 samples at 1 kHz; the newest frame, a sample missing, is left out";
    EXPECT_EQ(RowOf(table, 3), "- 200.000 200.000 200.000 0.000 2/3 counts") << "from 20 to 220 in both";

    window.findChild<QPushButton*>(QStringLiteral("ResetStatistics"))->click();
    EXPECT_EQ(RowOf(table, 6), "- - - - - 0/0 s") << "nothing to scale: seconds";
    window.takeFrame(FrameOf(at, 4, squareFrame(20, 220, 50, 25)));
    EXPECT_EQ(RowOf(table, 6), "50.0000 50.0000 50.0000 50.0000 - 1/1 ms");
}

} // namespace
