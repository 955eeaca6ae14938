// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/watched_boards.h"

#include <algorithm>

namespace mqtt {

WatchedBoards::WatchedBoards(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1))
{
}

void WatchedBoards::setCapacity(std::size_t frames)
{
    capacity_ = std::max<std::size_t>(frames, 1);
    for (auto& [name, board] : boards_)
        while (board.frames.size() > capacity_)
            board.frames.pop_front();
}

bool WatchedBoards::takeFrame(const std::string& board, const values::Frame& frame, Clock::time_point arrived)
{
    const auto [at, added] = boards_.try_emplace(board);
    Board& b = at->second;
    // Times that do not go forward (a board restarted, a clock set back) say nothing of its cycle.
    if (!b.frames.empty() && frame.at > b.frames.back().at)
        b.cycle = std::chrono::duration_cast<Clock::duration>(frame.at - b.frames.back().at);
    b.frames.push_back(frame);
    while (b.frames.size() > capacity_)
        b.frames.pop_front();
    b.lastArrival = arrived;
    return added;
}

bool WatchedBoards::takePresence(const std::string& board, const std::string& presence)
{
    const auto [at, added] = boards_.try_emplace(board);
    at->second.presence = presence;
    return added;
}

const WatchedBoards::Board* WatchedBoards::find(const std::string& board) const
{
    const auto at = boards_.find(board);
    return at == boards_.end() ? nullptr : &at->second;
}

std::optional<WatchedBoards::Age> WatchedBoards::age(const std::string& board, Clock::time_point now) const
{
    const Board* b = find(board);
    if (!b || !b->lastArrival)
        return std::nullopt;
    Age age;
    age.since = std::max(Clock::duration::zero(), now - *b->lastArrival);
    age.late = b->cycle && age.since > kLateCycles * *b->cycle;
    return age;
}

} // namespace mqtt
