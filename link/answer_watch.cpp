// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/answer_watch.h"

#include "link/tr.h"

namespace boardlink {

std::optional<std::string> AnswerWatch::after(int port, int missing, const std::string& timeOfDay)
{
    const bool answering = missing == 0;
    if (answering == answering_)
        return std::nullopt;
    answering_ = answering;
    const std::string name = port > 0 ? "COM" + std::to_string(port) : Tr("boardlink", "no port open");
    return name + ": " +
        (answering ? Tr("boardlink", "answering again") : Fill(Tr("boardlink", "no answer since %1"), {timeOfDay}));
}

} // namespace boardlink
