// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cmath>
#include <vector>

// An independent discrete Fourier transform of values 1..512, in long double:
// X(k) = sum over i of v(i) * exp(-2 pi i k i / 512).
struct Reference {
    std::array<long double, 257> re{}, im{};
};

inline Reference referenceDft(const std::vector<double>& v /* indices 1..512 */)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    Reference r;
    for (int k = 0; k <= 256; ++k)
        for (int i = 1; i <= 512; ++i) {
            const long double a = 2 * pi * k * i / 512;
            r.re[k] += v[i] * std::cos(a);
            r.im[k] -= v[i] * std::sin(a);
        }
    return r;
}
