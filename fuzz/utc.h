// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdlib>
#include <ctime>

namespace fuzz {

// Times are written as local times without an offset: in a zone with summer
// time, one hour a year is written twice and reads back as its first pass.
// The targets that write and read back run in UTC, where every local time is
// one instant, so that what they find is the same on every machine.
inline void RunInUtc()
{
    setenv("TZ", "UTC", 1);
    tzset();
}

} // namespace fuzz
