// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/conversation.h"

#include <string>
#include <vector>

// The entries of a conversation's error queue, oldest first, read from a copy: the conversation's own stays as it is.
inline std::vector<std::string> Errors(const remote::Conversation& conversation)
{
    remote::ErrorQueue queue = conversation.state().errors;
    std::vector<std::string> entries;
    while (queue.size() > 0)
        entries.push_back(queue.pop());
    return entries;
}

// What a conversation answers to the bytes given.
inline std::string Exchange(remote::Conversation& conversation, const std::string& bytes)
{
    conversation.feed(bytes);
    return conversation.takeAnswers();
}
