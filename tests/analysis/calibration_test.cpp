// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calibration as a person sets it ("Calibration…" and its dialog) and
// reads it: the entries taken or refused, and the trace's value axis, the
// cursors' line and the spectrum's linear scale in the unit.

#include "analysis/calibration_entries.h"
#include "analysis/qt/calibration_dialog.h"
#include "analysis/qt/chart_view.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace analysis;

TEST(CalibrationEntries, TakenWithinWhatASetupTakes)
{
    const struct {
        const char* name;
        CalibrationEntries typed;
        const char* point;
        Calibration taken;
    } rows[] = {
        {"off: counts, whatever the entries hold", {false, "abc", "", ""}, ".", {}},
        {"volts", {true, "0.0195", "-2.5", "V"}, ".", {0.0195, -2.5, "V"}},
        {"the locale's decimal comma", {true, "0,02", "-2,5", "V"}, ",", {0.02, -2.5, "V"}},
        {"a dot where the locale has a comma, spaces round", {true, " 0.02 ", "1e3", " mV "}, ",", {0.02, 1000, "mV"}},
        {"a gain below 0 and a plus sign", {true, "-0.5", "+100", "\u00b0C"}, ".", {-0.5, 100, "\u00b0C"}},
        {"the least gain and the most offset", {true, "1e-12", "-1e15", "x"}, ".", {1e-12, -1e15, "x"}},
        {"sixteen characters of two bytes",
         {true, "1", "0",
          "\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5"},
         ".",
         {1, 0, "\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ReadEntries(row.typed, row.point);
        ASSERT_TRUE(std::holds_alternative<Calibration>(read)) << std::get<EntryProblem>(read).text;
        EXPECT_EQ(std::get<Calibration>(read), row.taken);
    }
}

TEST(CalibrationEntries, RefusedWithTheEntryAndWhy)
{
    const char* gainRange = "Gain must be from 1e-12 to 1e+12 either side of 0, not ";
    const char* noUnit = "The unit takes 1 to 16 characters, none of them a tab or another control character.";
    const struct {
        const char* name;
        CalibrationEntries typed;
        const char* point;
        EntryProblem::Entry entry;
        std::string says;
    } rows[] = {
        {"no gain", {true, "0", "0", "V"}, ".", EntryProblem::Gain, std::string(gainRange) + "0."},
        {"past the most gain", {true, "2e12", "0", "V"}, ".", EntryProblem::Gain, std::string(gainRange) + "2e12."},
        {"below the least gain",
         {true, "-1e-13", "0", "V"},
         ".",
         EntryProblem::Gain,
         std::string(gainRange) + "-1e-13."},
        {"a gain that is no number",
         {true, "abc", "0", "V"},
         ".",
         EntryProblem::Gain,
         "Gain takes a number, not 'abc'."},
        {"an empty gain", {true, " ", "0", "V"}, ".", EntryProblem::Gain, "Gain takes a number, not ''."},
        {"a comma where the locale has a dot",
         {true, "0,5", "0", "V"},
         ".",
         EntryProblem::Gain,
         "Gain takes a number, not '0,5'."},
        {"an infinite gain", {true, "inf", "0", "V"}, ".", EntryProblem::Gain, "Gain takes a number, not 'inf'."},
        {"past the most offset",
         {true, "1", "2e15", "V"},
         ".",
         EntryProblem::Offset,
         "Offset must be from -1e+15 to 1e+15, not 2e15."},
        {"an offset that is no number",
         {true, "1", "nan", "V"},
         ".",
         EntryProblem::Offset,
         "Offset takes a number, not 'nan'."},
        {"no unit", {true, "1", "0", "  "}, ".", EntryProblem::Unit, noUnit},
        {"a unit of 17 characters", {true, "1", "0", "abcdefghijklmnopq"}, ".", EntryProblem::Unit, noUnit},
        {"a tab in the unit", {true, "1", "0", "m\tV"}, ".", EntryProblem::Unit, noUnit},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ReadEntries(row.typed, row.point);
        ASSERT_TRUE(std::holds_alternative<EntryProblem>(read));
        EXPECT_EQ(std::get<EntryProblem>(read).entry, row.entry);
        EXPECT_EQ(std::get<EntryProblem>(read).text, row.says);
    }
}

// What the dialog shows of a calibration reads back as the same one.
TEST(CalibrationEntries, ShownAsReadBack)
{
    const struct {
        const char* name;
        Calibration calibration;
        const char* point;
        CalibrationEntries shown;
    } rows[] = {
        {"counts: off, from gain 1 and offset 0", {}, ",", {false, "1", "0", ""}},
        {"volts with a decimal comma", {0.0195, -2.5, "V"}, ",", {true, "0,0195", "-2,5", "V"}},
        {"the ends of the ranges", {-1e12, 1e15, "x"}, ".", {true, "-1e+12", "1e+15", "x"}},
        {"a third: every digit kept", {1.0 / 3, 0, "V"}, ".", {true, "0.3333333333333333", "0", "V"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EntriesOf(row.calibration, row.point), row.shown);
        EXPECT_EQ(std::get<Calibration>(ReadEntries(row.shown, row.point)), row.calibration);
    }
}

// The dialog as a person fills it in.
struct Dialog {
    CalibrationDialog dialog;
    explicit Dialog(const Calibration& current)
        : dialog(current)
    {
    }
    QLineEdit* entry(const char* name) { return dialog.findChild<QLineEdit*>(QLatin1String(name)); }
    QCheckBox* on() { return dialog.findChild<QCheckBox*>(QStringLiteral("CalibrationOn")); }
    QString problem() { return dialog.findChild<QLabel*>(QStringLiteral("CalibrationProblem"))->text(); }
    void type(bool on, const QString& gain, const QString& offset, const QString& unit)
    {
        this->on()->setChecked(on);
        entry("CalibrationGain")->setText(gain);
        entry("CalibrationOffset")->setText(offset);
        entry("CalibrationUnit")->setText(unit);
    }
    void ok() { dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }
};

TEST(CalibrationDialog, OkTakesOnlyWhatIsRightAndSaysWhatIsNot)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const struct {
        const char* name;
        bool on;
        const char* gain;
        const char* offset;
        const char* unit;
        const char* wrongEntry; // none: taken
        const char* says;
        Calibration taken;
    } rows[] = {
        {"no gain",
         true,
         "0",
         "-2.5",
         "V",
         "CalibrationGain",
         "Gain must be from 1e-12 to 1e+12 either side of 0, not 0.",
         {}},
        {"a gain that is no number", true, "x2", "-2.5", "V", "CalibrationGain", "Gain takes a number, not 'x2'.", {}},
        {"an offset past the most",
         true,
         "0.02",
         "-3e15",
         "V",
         "CalibrationOffset",
         "Offset must be from -1e+15 to 1e+15, not -3e15.",
         {}},
        {"no unit",
         true,
         "0.02",
         "-2.5",
         "",
         "CalibrationUnit",
         "The unit takes 1 to 16 characters, none of them a tab or another control character.",
         {}},
        {"volts", true, "0.02", "-2.5", "V", nullptr, "", {0.02, -2.5, "V"}},
        {"off: counts, the entries left as they are", false, "0", "", "", nullptr, "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Dialog d(Calibration{0.5, 1, "mV"});
        d.type(row.on, QLatin1String(row.gain), QLatin1String(row.offset), QLatin1String(row.unit));
        d.ok();
        EXPECT_EQ(d.problem(), QLatin1String(row.says));
        if (row.wrongEntry) {
            EXPECT_EQ(d.dialog.result(), QDialog::Rejected) << "still open";
            EXPECT_EQ(d.entry(row.wrongEntry)->selectedText(), d.entry(row.wrongEntry)->text())
                << "the wrong entry picked out";
            EXPECT_EQ(d.dialog.calibration(), (Calibration{0.5, 1, "mV"})) << "what it started from";
        } else {
            EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
            EXPECT_EQ(d.dialog.calibration(), row.taken);
        }
    }
}

// The dialog opens on the calibration in force, in the locale's numbers; off, its entries wait.
TEST(CalibrationDialog, OpensOnTheCalibrationInForce)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Back {
        ~Back() { QLocale::setDefault(QLocale::c()); }
    } back;
    Dialog volts(Calibration{0.0195, -2.5, "V"});
    EXPECT_TRUE(volts.on()->isChecked());
    EXPECT_EQ(volts.entry("CalibrationGain")->text(), QStringLiteral("0,0195"));
    EXPECT_EQ(volts.entry("CalibrationOffset")->text(), QStringLiteral("-2,5"));
    EXPECT_EQ(volts.entry("CalibrationUnit")->text(), QStringLiteral("V"));
    EXPECT_TRUE(volts.entry("CalibrationGain")->isEnabled());
    Dialog counts{Calibration{}};
    EXPECT_FALSE(counts.on()->isChecked());
    EXPECT_EQ(counts.entry("CalibrationGain")->text(), QStringLiteral("1"));
    EXPECT_FALSE(counts.entry("CalibrationGain")->isEnabled());
    counts.on()->setChecked(true);
    EXPECT_TRUE(counts.entry("CalibrationUnit")->isEnabled());
    counts.type(true, QStringLiteral("0,5"), QStringLiteral("1,25"), QStringLiteral("mV"));
    counts.ok();
    EXPECT_EQ(counts.dialog.calibration(), (Calibration{0.5, 1.25, "mV"})) << "typed with the decimal comma";
}

} // namespace
