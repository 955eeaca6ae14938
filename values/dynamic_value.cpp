// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "values/dynamic_value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace values {
namespace {

bool isInteger(const DynamicValue& v)
{
    return v.kind() == DynamicValue::Kind::Empty || v.kind() == DynamicValue::Kind::Integer;
}

template <typename IntOp, typename RealOp>
DynamicValue arithmetic(const DynamicValue& a, const DynamicValue& b, IntOp intOp, RealOp realOp)
{
    if (isInteger(a) && isInteger(b)) {
        const long long wide = intOp(static_cast<long long>(a.toNumber()), static_cast<long long>(b.toNumber()));
        return DynamicValue::whole(wide);
    }
    return DynamicValue(realOp(a.toNumber(), b.toNumber()));
}

} // namespace

DynamicValue DynamicValue::whole(long long v)
{
    if (v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max())
        return DynamicValue(static_cast<std::int16_t>(v));
    return DynamicValue(static_cast<double>(v));
}

double DynamicValue::toNumber() const
{
    switch (kind()) {
    case Kind::Empty: return 0.0;
    case Kind::Integer: return std::get<std::int16_t>(v_);
    case Kind::Double: return std::get<double>(v_);
    case Kind::Text: return readNumber(std::get<QString>(v_));
    }
    return 0.0;
}

std::int16_t DynamicValue::toInt16() const
{
    if (kind() == Kind::Integer)
        return std::get<std::int16_t>(v_);
    return values::toInt16(toNumber());
}

QString DynamicValue::text() const
{
    switch (kind()) {
    case Kind::Empty: return QString();
    case Kind::Integer: return QString::number(std::get<std::int16_t>(v_));
    case Kind::Double: return doubleText(std::get<double>(v_));
    case Kind::Text: return std::get<QString>(v_);
    }
    return QString();
}

DynamicValue operator+(const DynamicValue& a, const DynamicValue& b)
{
    return arithmetic(a, b, std::plus<long long>(), std::plus<double>());
}

DynamicValue operator-(const DynamicValue& a, const DynamicValue& b)
{
    return arithmetic(a, b, std::minus<long long>(), std::minus<double>());
}

DynamicValue operator*(const DynamicValue& a, const DynamicValue& b)
{
    return arithmetic(a, b, std::multiplies<long long>(), std::multiplies<double>());
}

DynamicValue operator/(const DynamicValue& a, const DynamicValue& b)
{
    return DynamicValue(a.toNumber() / b.toNumber());
}

QString doubleText(double v)
{
    if (v == 0.0)
        return QStringLiteral("0"); // also for -0, which no reader should see as "-0"
    // QString::number always writes the C locale's "." whatever QLocale says.
    return QString::number(v, 'g', 15);
}

QString wholeText(double v)
{
    const double r = std::round(v);
    return r == 0.0 ? QStringLiteral("0") : QString::number(r, 'f', 0);
}

QString thousandthsText(double v)
{
    const QString t = QString::number(v, 'f', 3);
    return t == QLatin1String("-0.000") ? QStringLiteral("0.000") : t;
}

double readNumber(const QString& s)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok); // locale independent: always "."
    return ok ? v : 0.0;
}

std::int16_t toInt16(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::clamp(std::round(v), -32768.0, 32767.0);
    return static_cast<std::int16_t>(r);
}

} // namespace values
