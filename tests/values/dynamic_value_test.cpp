// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "values/dynamic_value.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace values;

using Kind = DynamicValue::Kind;
const DynamicValue empty;
DynamicValue i16(int v)
{
    return DynamicValue(static_cast<std::int16_t>(v));
}
DynamicValue text(const char* t)
{
    return DynamicValue(QString::fromLatin1(t));
}

struct TextCase {
    DynamicValue value;
    const char* expected;
};

TEST(DynamicValue, TextForms)
{
    const TextCase cases[] = {
        {empty, ""},
        {i16(0), "0"},
        {i16(-32768), "-32768"},
        {DynamicValue(7.0), "7"},
        {DynamicValue(-10.0), "-10"},
        {DynamicValue(-0.0), "0"},
        {DynamicValue(0.5), "0.5"},
        {DynamicValue(-2.25), "-2.25"},
        {DynamicValue(1.0 / 3.0), "0.333333333333333"},
        {DynamicValue(123456789012345.0), "123456789012345"},
        {text("5.000"), "5.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.text(), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(DynamicValue, WholeAndThousandthsForms)
{
    const struct {
        double v;
        const char* whole;
        const char* thousandths;
    } cases[] = {
        {0, "0", "0.000"},       {5, "5", "5.000"},     {17, "17", "17.000"},
        {255, "255", "255.000"}, {-1, "-1", "-1.000"},  {-3.4, "-3", "-3.400"},
        {2.6, "3", "2.600"},     {-0.2, "0", "-0.200"}, {1234567, "1234567", "1234567.000"}, // no digit grouping
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wholeText(c.v), QLatin1String(c.whole)) << c.v;
        EXPECT_EQ(thousandthsText(c.v), QLatin1String(c.thousandths)) << c.v;
    }
}

TEST(DynamicValue, ToInt16)
{
    const struct {
        DynamicValue v;
        int expected;
    } cases[] = {
        {empty, 0},
        {text("17.000"), 17},
        {text("-3"), -3},
        {DynamicValue(2.6), 3},
        {DynamicValue(-2.6), -3},
        {text(""), 0},
        {DynamicValue(40000.0), 32767},
        {DynamicValue(-40000.0), -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.toInt16(), c.expected) << c.v.text().toStdString();
}

TEST(DynamicValue, ArithmeticKinds)
{
    const struct {
        DynamicValue result;
        Kind kind;
        double value;
    } cases[] = {
        {i16(2) + i16(3), Kind::Integer, 5},
        {empty - i16(133), Kind::Integer, -133}, // an empty value counts as the integer 0
        {text("17") - i16(133), Kind::Double, -116}, // a text is read as a number
        {i16(128) * DynamicValue(1.0), Kind::Double, 128},
        {empty * DynamicValue(1.0), Kind::Double, 0},
        {i16(7) / i16(2), Kind::Double, 3.5}, // division is always a double
        {i16(32000) + i16(1000), Kind::Double, 33000}, // leaves 16 bits: wider, not wrapped
        {i16(-32768) - i16(1), Kind::Double, -32769},
        {i16(300) * i16(300), Kind::Double, 90000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.kind(), c.kind) << c.value;
        EXPECT_EQ(c.result.toNumber(), c.value);
    }
    EXPECT_EQ((empty - i16(133)).text(), QLatin1String("-133"));
    EXPECT_EQ((text("17") - i16(133)).text(), QLatin1String("-116"));
}

TEST(DynamicValue, SameTextsUnderAGermanLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string cLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // when the machine has it

    EXPECT_EQ(thousandthsText(5), QLatin1String("5.000"));
    EXPECT_EQ(doubleText(0.5), QLatin1String("0.5"));
    EXPECT_EQ(text("5.000").toNumber(), 5.0);
    EXPECT_EQ(text("5").toNumber(), 5.0);
    EXPECT_EQ(text("-2.25").toNumber(), -2.25);
    EXPECT_EQ(text("1,5").toNumber(), 0.0) << "a comma is no decimal separator here";

    std::setlocale(LC_ALL, cLocale.c_str());
    QLocale::setDefault(previous);
}

TEST(DynamicValue, EveryStoredTextReadsBackAsItsNumber)
{
    for (int v = -1; v <= 255; ++v) {
        EXPECT_EQ(DynamicValue(wholeText(v)).toNumber(), v);
        EXPECT_EQ(DynamicValue(thousandthsText(v)).toNumber(), v);
        EXPECT_EQ(DynamicValue(thousandthsText(v)).toInt16(), v);
    }
}

} // namespace
