// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdint>
#include <variant>

namespace values {

// The value most numbers of the scope pass through: empty, a 16-bit integer,
// a double or a text. Conversions always use "." as the decimal separator,
// whatever the user's locale, so files written on one desk read the same on
// any other.
class DynamicValue {
public:
    enum class Kind { Empty, Integer, Double, Text };

    DynamicValue() = default;
    DynamicValue(std::int16_t v)
        : v_(v)
    {
    }
    DynamicValue(double v)
        : v_(v)
    {
    }
    DynamicValue(QString v)
        : v_(std::move(v))
    {
    }
    DynamicValue(const char*) = delete; // say QString or a number explicitly

    // A whole number as the narrowest kind that holds it: a 16-bit integer when
    // it fits, else a double (never a wrapped integer).
    static DynamicValue whole(long long v);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }

    double toNumber() const; // empty is 0, a text is read as a number
    std::int16_t toInt16() const; // nearest integer, held to the 16-bit range
    float toFloat() const { return static_cast<float>(toNumber()); }
    QString text() const; // the text form used in numbered lines

    friend DynamicValue operator+(const DynamicValue& a, const DynamicValue& b);
    friend DynamicValue operator-(const DynamicValue& a, const DynamicValue& b);
    friend DynamicValue operator*(const DynamicValue& a, const DynamicValue& b);
    friend DynamicValue operator/(const DynamicValue& a, const DynamicValue& b);
    friend bool operator==(const DynamicValue&, const DynamicValue&) = default;

private:
    std::variant<std::monostate, std::int16_t, double, QString> v_;
};

// Text forms shared by everything that writes numbers.
QString doubleText(double v); // 15 significant digits, no trailing zeros
QString wholeText(double v); // the "##0" form
QString thousandthsText(double v); // the "##0.000" form
double readNumber(const QString& s); // a text read as a decimal number, 0 when it is none
std::int16_t toInt16(double v); // nearest integer, held to the 16-bit range

} // namespace values
