// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/exact_sum.h"

#include <cmath>

namespace analysis {

namespace {
constexpr std::uint64_t kDigitMask = 0xFFFFFFFFu;
constexpr double kDigitBase = 4294967296.0; // 2^32
} // namespace

// A term that is not finite has no place on the digits, and no sum of the
// program's measurements makes one: it is left out.
void ExactSum::add(double x)
{
    if (x == 0 || !std::isfinite(x))
        return;
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53)); // x = mantissa * 2^(exponent - 53)
    const std::uint64_t size = static_cast<std::uint64_t>(mantissa < 0 ? -mantissa : mantissa);
    const int shift = exponent - 53 - kLowestBit;
    const auto digit = static_cast<std::size_t>(shift / 32);
    const int within = shift % 32;
    // The 53 bits, moved up by `within`, over three digits, each part below 2^33.
    const std::uint64_t low = (size & kDigitMask) << within, high = (size >> 32) << within;
    const std::int64_t sign = mantissa < 0 ? -1 : 1;
    digits_[digit] += sign * static_cast<std::int64_t>(low & kDigitMask);
    digits_[digit + 1] += sign * static_cast<std::int64_t>((low >> 32) + (high & kDigitMask));
    digits_[digit + 2] += sign * static_cast<std::int64_t>(high >> 32);
    if (++sinceCarry_ == kCarryEvery)
        carry();
}

void ExactSum::addProduct(double a, double b)
{
    const double product = a * b;
    if (!std::isfinite(product))
        return;
    add(product);
    add(std::fma(a, b, -product)); // exact, but for a product under the doubles' least normal size
}

// Each digit but the last into 0..2^32-1, the rest carried up: one way of
// writing each sum, whatever the terms were.
void ExactSum::carry()
{
    for (std::size_t i = 0; i + 1 < digits_.size(); ++i) {
        const std::int64_t up = digits_[i] >> 32; // rounded down, negative digits too
        digits_[i] -= up * static_cast<std::int64_t>(kDigitBase);
        digits_[i + 1] += up;
    }
    sinceCarry_ = 0;
}

double ExactSum::value() const
{
    ExactSum size = *this;
    size.carry();
    const bool negative = size.digits_.back() < 0;
    if (negative) {
        for (std::int64_t& d : size.digits_)
            d = -d;
        size.carry();
    }
    std::size_t top = size.digits_.size();
    while (top > 0 && size.digits_[top - 1] == 0)
        --top;
    if (top == 0)
        return 0;
    // The three highest digits hold 65 bits or more: more than a double keeps.
    const std::size_t from = top >= 3 ? top - 3 : 0;
    double v = 0;
    for (std::size_t i = top; i-- > from;)
        v = v * kDigitBase + static_cast<double>(size.digits_[i]);
    v = std::ldexp(v, kLowestBit + 32 * static_cast<int>(from));
    return negative ? -v : v;
}

ExactSum::Split ExactSum::split() const
{
    const double hi = value();
    ExactSum rest = *this;
    rest.add(-hi);
    return {hi, rest.value()};
}

} // namespace analysis
