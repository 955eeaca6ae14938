// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

namespace analysis {

// A sum of doubles kept without rounding, in a fixed room: every finite double
// is a whole number of 2^-1126 and lands on 32-bit digits of one long fixed-point
// number, so that adding is adding integers. The sum is therefore the same
// whatever order its terms came in, to the last bit, and a large offset does
// not swallow the small changes on it as a running double would.
class ExactSum {
public:
    void add(double x);
    // a * b exactly: the rounded product and what its rounding lost.
    void addProduct(double a, double b);
    // The sum as a double, within two units of its last place; a function of
    // the sum alone, never of the order of the terms.
    double value() const;
    // The sum as two doubles, hi + lo, that hold about 104 bits of it.
    struct Split {
        double hi = 0, lo = 0;
    };
    Split split() const;

private:
    // 2^-1126 (the finest bit a double's 53-bit mantissa can end on) up to past
    // 2^1087: room for the largest double added 2^63 times.
    static constexpr int kDigits = 72;
    static constexpr int kLowestBit = -32 * 36;
    // Each term adds less than 2^33 to a digit: carry well before 2^63.
    static constexpr std::uint32_t kCarryEvery = 1u << 28;

    void carry();
    std::array<std::int64_t, kDigits> digits_{};
    std::uint32_t sinceCarry_ = 0;
};

} // namespace analysis
