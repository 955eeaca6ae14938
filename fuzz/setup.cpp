// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A setup file's text: refused with a line that exists, or taken whole, and
// then written and read back the same.

#include "analysis/setup.h"
#include "fuzz/require.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = analysis::ParseSetup(text, "fuzz.ini");
    if (const auto* wrong = std::get_if<analysis::SetupError>(&read)) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        Require(!wrong->text.empty(), "a refusal says why");
        Require(wrong->line >= 0 && wrong->line <= lines, "a refusal names a line the file has");
        return 0;
    }
    const auto& setup = std::get<analysis::Setup>(read);
    Require(setup.rateHz >= 0 && setup.rateHz <= analysis::kMostSampleRateHz, "the rate is in its range");
    Require(setup.average >= 0, "the average is a count");
    Require(setup.trigger.level >= 0 && setup.trigger.level <= analysis::kMostLevel, "the level is a count");
    for (const analysis::Bounds& limit : setup.limits)
        Require(!limit.low || !limit.high || *limit.low <= *limit.high, "a limit's low end is not above its high end");
    Require(!setup.mask.tolerance || *setup.mask.tolerance >= 0, "a mask's tolerance is not below 0");
    const std::string written = analysis::SetupText(setup);
    const auto again = analysis::ParseSetup(written, "written.ini");
    const auto* back = std::get_if<analysis::Setup>(&again);
    Require(back != nullptr, "a setup written is read back");
    Require(*back == setup, "a setup written is read back the same");
    return 0;
}
