// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/dynamic_value.h"
#include "values/record.h"

#include <array>

namespace values {

// The window's five arrays that carry every number from one command to the
// next. Fixed size; commands read and write single cells by index.
using DynamicStore = std::array<DynamicValue, kStoreCells>;

struct Stores {
    DynamicStore AcquiredSamples; // 0..512: the last acquisition, in arrival order
    DynamicStore ValueTexts; // 1..512: texts of the samples at the last "SAVE" or list edit
    DynamicStore ScaledRe; // 1..256: real part of the last spectrum / 64
    DynamicStore ScaledIm; // 1..256: imaginary part of the last spectrum / 64
    std::array<double, kStoreCells> Magnitude{}; // 1..256: magnitude of the last spectrum
};

} // namespace values
