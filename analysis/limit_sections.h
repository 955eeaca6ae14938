// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/setup.h"
#include "analysis/texts.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace analysis {

// The [limits] and [mask] sections of a setup file, read and written for
// setup.*'s parser, in its ways (each key once, a value refused whole).
//
// [limits]: a key a quantity, named as the readings name it ("frequency",
// "peak-to-peak", "duty cycle"), and its range "low..high" in the units its
// readings have (the calibration's for levels, s and Hz with a rate, % for the
// duty cycle), either end left out but not both:
//     frequency = 995..1005
//     peak-to-peak = 2..
// [mask]: tolerance = N around the reference (0 or more), tolerance-in =
// counts (what it is without the key) or unit (the calibration's).
inline constexpr std::array<const char*, 2> kLimitSections = {"limits", "mask"};

// Whether the key is one of these sections'.
bool IsLimitKey(std::string_view section, std::string_view key);
// The key's value into the setup; what is wrong with it, the setup left as it
// was, when it is refused.
std::optional<std::string> TakeLimitValue(Setup& setup, std::string_view section, std::string_view key,
                                          std::string_view value, const Translator& translator = {});
// The key's value as its file writes it; empty when it is not set.
std::string LimitValue(const Setup& setup, std::string_view section, std::string_view key);
// The sections with the keys that are set, as a setup file ends with them;
// empty when none is.
std::string LimitSectionsText(const Setup& setup);

} // namespace analysis
