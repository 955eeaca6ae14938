// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Limits written as a table's row gives them, and what a verdict failed on.

#include "analysis/limits.h"

#include <initializer_list>
#include <set>
#include <utility>

inline analysis::Limits LimitsOf(std::initializer_list<std::pair<analysis::Quantity, analysis::Bounds>> given)
{
    analysis::Limits limits{};
    for (const auto& [q, bounds] : given)
        limits[analysis::IndexOf(q)] = bounds;
    return limits;
}

// The quantities whose limits the frame failed (the mask's failure aside).
inline std::set<analysis::Quantity> FailedQuantities(const analysis::Verdict& v)
{
    std::set<analysis::Quantity> failed;
    for (const analysis::Failure& f : v.failures)
        if (f.quantity)
            failed.insert(*f.quantity);
    return failed;
}
