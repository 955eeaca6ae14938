// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/session.h"

#include <string>
#include <vector>

// The entries of a session's error queue, oldest first, read from a copy: the session's own stays as it is.
inline std::vector<std::string> Errors(const remote::Session& session)
{
    remote::ErrorQueue queue = session.state().errors;
    std::vector<std::string> entries;
    while (queue.size() > 0)
        entries.push_back(queue.pop());
    return entries;
}

// What a session answers to the bytes given.
inline std::string Exchange(remote::Session& session, const std::string& bytes)
{
    session.feed(bytes);
    return session.takeAnswers();
}
