// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/frame.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace mqtt {

// What a watcher knows of each board seen under its BASE, each apart from the
// others: its last frames (as many as the window's history keeps, so that a
// board chosen shows what it would have shown had it been the only one), its
// presence, when its last frame came and how often its frames come.
class WatchedBoards {
public:
    using Clock = std::chrono::steady_clock;

    struct Board {
        std::deque<values::Frame> frames; // oldest first
        std::string presence; // as its status said it; empty: no status yet
        std::optional<Clock::time_point> lastArrival;
        // Its own interval between frames, by the times it gives them: a
        // backlog that comes at once after an outage does not shorten it.
        std::optional<Clock::duration> cycle;
    };

    explicit WatchedBoards(std::size_t capacity = 1000);

    // Each board keeps its newest `frames` from now on.
    void setCapacity(std::size_t frames);
    std::size_t capacity() const { return capacity_; }
    // True when the board was not seen before.
    bool takeFrame(const std::string& board, const values::Frame& frame, Clock::time_point arrived);
    bool takePresence(const std::string& board, const std::string& presence);

    const Board* find(const std::string& board) const;
    const std::map<std::string, Board>& boards() const { return boards_; }

    // How long ago its last frame came; `late` once that is past three of its
    // cycles. None before its first frame.
    struct Age {
        Clock::duration since{};
        bool late = false;
    };
    std::optional<Age> age(const std::string& board, Clock::time_point now) const;

    // A frame is late past this many of its board's cycles.
    static constexpr int kLateCycles = 3;

private:
    std::size_t capacity_;
    std::map<std::string, Board> boards_;
};

} // namespace mqtt
