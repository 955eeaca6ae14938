// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

namespace boardlink {

// Follows whether the board answers, cycle by cycle, and has a line for a
// person only when that changes ("COM4: no answer since 12:03:07", "COM4:
// answering again"), never once per cycle.
class AnswerWatch {
public:
    // After a cycle on port n (0: no port open) with this many samples missing,
    // at this time of day.
    std::optional<std::string> after(int port, int missing, const std::string& timeOfDay);

private:
    bool answering_ = true;
};

} // namespace boardlink
