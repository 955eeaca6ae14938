// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A settings file is the user's to edit: what it holds is taken only when the
// program could have written it.

#include "files/settings.h"
#include "tests/support/qt_print.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace {

using files::StoredFlag;
using files::StoredIndex;
using files::StoredInteger;
using files::StoredNumber;

// What a hand-edited file reads as: text, or a list for a value with a comma.
QVariant text(const char* s)
{
    return QVariant(QString::fromUtf8(s));
}

const QVariant kList = QStringList{QStringLiteral("1"), QStringLiteral("2")};

TEST(StoredSettings, AnIndexIsOneOfTheChoices)
{
    const struct {
        const char* name;
        QVariant stored;
        int index;
    } cases[] = {
        {"first", text("0"), 0},
        {"last", text("3"), 3},
        {"as this run set it", QVariant(2), 2},
        {"with spaces", text(" 2 "), 2},
        {"one past the last", text("4"), 1},
        {"far past", text("7"), 1},
        {"negative", text("-1"), 1},
        {"the choice's name", text("Hann"), 1},
        {"a fraction", text("2.0"), 1},
        {"empty", text(""), 1},
        {"missing", QVariant(), 1},
        {"a list", kList, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredIndex(c.stored, 4, 1), c.index) << c.name;
}

TEST(StoredSettings, AWholeNumberIsWithinItsRange)
{
    const struct {
        const char* name;
        QVariant stored;
        int value;
    } cases[] = {
        {"inside", text("250"), 250},
        {"lowest", text("1"), 1},
        {"highest", text("100000"), 100000},
        {"as this run set it", QVariant(42), 42},
        {"below", text("0"), 1000},
        {"above", text("100001"), 1000},
        {"past 32 bits, wrapping into range", text("4294967297"), 1000},
        {"past 64 bits", text("99999999999999999999"), 1000},
        {"a fraction", text("12.5"), 1000},
        {"an exponent", text("1e3"), 1000},
        {"nan", text("nan"), 1000},
        {"a word", text("many"), 1000},
        {"a flag set this run", QVariant(true), 1000},
        {"a list", kList, 1000},
        {"missing", QVariant(), 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredInteger(c.stored, 1, 100000, 1000), c.value) << c.name;
}

TEST(StoredSettings, ANumberIsFiniteAndWithinItsRange)
{
    const struct {
        const char* name;
        QVariant stored;
        double value;
    } cases[] = {
        {"inside", text("48000.5"), 48000.5},
        {"an exponent", text("1e3"), 1000},
        {"lowest", text("0"), 0},
        {"highest", text("1e9"), 1e9},
        {"as this run set it", QVariant(250.25), 250.25},
        {"nan", text("nan"), 7},
        {"infinite", text("inf"), 7},
        {"minus infinite", text("-inf"), 7},
        {"negative", text("-1"), 7},
        {"above", text("2e9"), 7},
        {"past a double", text("1e400"), 7},
        {"hexadecimal", text("0x10"), 7},
        {"a word", text("fast"), 7},
        {"a list", kList, 7},
        {"missing", QVariant(), 7},
        {"nan set this run", QVariant(std::numeric_limits<double>::quiet_NaN()), 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredNumber(c.stored, 0, 1e9, 7), c.value) << c.name;
}

TEST(StoredSettings, AFlagIsTrueOrFalse)
{
    const struct {
        const char* name;
        QVariant stored;
        bool fallback;
        bool value;
    } cases[] = {
        {"true", text("true"), false, true},
        {"false", text("false"), true, false},
        {"edited by hand", text("False"), true, false},
        {"as this run set it", QVariant(true), false, true},
        {"a digit", text("1"), false, false},
        {"a word", text("banana"), false, false},
        {"a word, true by default", text("banana"), true, true},
        {"empty", text(""), true, true},
        {"a list", QStringList{QStringLiteral("true"), QStringLiteral("true")}, false, false},
        {"missing", QVariant(), true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredFlag(c.stored, c.fallback), c.value) << c.name;
}

// The file is named by the application's organisation and name, whatever they
// are, and lies in the tests' own folder, not in the home of whoever runs them.
TEST(StoredSettings, TheFileFollowsTheApplicationsNames)
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-elsewhere"));
    QCoreApplication::setApplicationName(QStringLiteral("other"));
    const QString renamed = files::OpenSettings().fileName();
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);

    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    EXPECT_EQ(renamed, config + QStringLiteral("/korvane-elsewhere/other.conf"));
    EXPECT_TRUE(config.startsWith(QDir::tempPath() + QLatin1Char('/'))) << config.toStdString();
}

} // namespace
