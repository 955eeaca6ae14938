// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "On failure…": it shows the choices it is given, takes what is changed,
// and keeps a command that cannot be split from being taken.

#include "analysis/qt/failure_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

template <typename W> W* Part(const QDialog& dialog, const char* name)
{
    auto* w = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(FailureDialog, ShowsTheChoicesTakesTheChangedOnesAndRefusesACommandThatCannotBeSplit)
{
    const analysis::FailureChoices given{true, false, true, "sr", "/srv/frames", false, "notify 'a b'", 30, true};
    analysis::FailureDialog dialog(given, QStringLiteral("/home/me/data"), {QStringLiteral("frame 3 failed: ...")});
    EXPECT_TRUE(Part<QCheckBox>(dialog, "FailureBeep")->isChecked());
    EXPECT_FALSE(Part<QCheckBox>(dialog, "FailureStop")->isChecked());
    EXPECT_EQ(Part<QComboBox>(dialog, "FailureFormat")->currentData().toString(), QStringLiteral("sr"));
    EXPECT_EQ(Part<QLineEdit>(dialog, "FailureFolder")->placeholderText(), QStringLiteral("/home/me/data"));
    EXPECT_EQ(Part<QSpinBox>(dialog, "FailureTimeLimit")->value(), 30);
    EXPECT_EQ(Part<QPlainTextEdit>(dialog, "FailureLog")->toPlainText(), QStringLiteral("frame 3 failed: ..."));

    Part<QCheckBox>(dialog, "FailureRun")->setChecked(true);
    Part<QLineEdit>(dialog, "FailureCommand")->setText(QStringLiteral("notify \"unclosed"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Part<QLabel>(dialog, "FailureProblem")->text(), QStringLiteral("The command: a double quote not closed"));
    EXPECT_EQ(dialog.choices(), given) << "nothing taken";

    Part<QLineEdit>(dialog, "FailureCommand")->setText(QStringLiteral("notify \"closed\""));
    Part<QComboBox>(dialog, "FailureFormat")->setCurrentIndex(0);
    Part<QLineEdit>(dialog, "FailureFolder")->setText(QStringLiteral("  "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    analysis::FailureChoices taken = given;
    taken.run = true;
    taken.command = "notify \"closed\"";
    taken.format = "csv";
    taken.folder.clear(); // the data folder
    EXPECT_EQ(dialog.choices(), taken);
}

} // namespace
