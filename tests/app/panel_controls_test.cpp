// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/panel_controls.h"

#include "tests/support/qt_print.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PanelControlsTest : public ::testing::Test {
protected:
    QWidget window;
    QLabel* label = new QLabel(QStringLiteral("Label1"), &window);
    QLineEdit* text = new QLineEdit(QStringLiteral("Text1"), &window);
    QComboBox* combo = new QComboBox(&window);
    app::PanelControls panel{label, text, combo};
};

// What a command puts into Label1 and Text1 shows when it ends, the last of
// it; inside, Text1 reads back what was put there.
TEST_F(PanelControlsTest, TextsShowWhenTheOperationEnds)
{
    panel.setLabel(QStringLiteral("1-5"));
    panel.setText(QStringLiteral("1-5"));
    panel.setLabel(QStringLiteral("2-6"));
    panel.setText(QStringLiteral("2-6"));
    EXPECT_EQ(label->text(), QLatin1String("Label1"));
    EXPECT_EQ(text->text(), QLatin1String("Text1"));
    EXPECT_EQ(panel.text(), QLatin1String("2-6"));
    panel.showPending();
    EXPECT_EQ(label->text(), QLatin1String("2-6"));
    EXPECT_EQ(text->text(), QLatin1String("2-6"));

    text->setText(QStringLiteral("typed"));
    panel.showPending();
    EXPECT_EQ(text->text(), QLatin1String("typed")) << "nothing pending: the user's text stays";
    EXPECT_EQ(panel.text(), QLatin1String("typed"));
}

TEST_F(PanelControlsTest, StartsAsTheWindowDidAndHoldsWholeFiles)
{
    EXPECT_EQ(combo->currentText(), QLatin1String("Combo1"));
    EXPECT_EQ(combo->count(), 0);
    const QString file = QStringLiteral("512-150\r\n").repeated(10000);
    panel.setText(file);
    panel.showPending();
    EXPECT_EQ(text->text(), file);
}

// Entry 0 is selected and its text shown, even when it was selected already
// and the user has typed over it since.
TEST_F(PanelControlsTest, SelectFirstShowsEntryZerosText)
{
    panel.append({QStringLiteral("0"), QStringLiteral("1")});
    panel.selectFirst();
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), QLatin1String("0"));
    combo->setEditText(QStringLiteral("typed"));
    panel.selectFirst();
    EXPECT_EQ(combo->currentText(), QLatin1String("0"));
    panel.append({QStringLiteral("2")});
    EXPECT_EQ(combo->count(), 3);
}

} // namespace
