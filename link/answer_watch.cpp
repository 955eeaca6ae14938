// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/answer_watch.h"

namespace boardlink {

std::optional<std::string> AnswerWatch::after(int port, int missing, const std::string& timeOfDay)
{
    const bool answering = missing == 0;
    if (answering == answering_)
        return std::nullopt;
    answering_ = answering;
    const std::string name = port > 0 ? "COM" + std::to_string(port) : std::string("no port open");
    return answering ? name + ": answering again" : name + ": no answer since " + timeOfDay;
}

} // namespace boardlink
