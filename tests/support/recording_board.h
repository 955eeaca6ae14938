// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/board.h"
#include "link/port_status.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Stands in for the board link and records every call, in order, as text:
// "OPENCOM COM4:38400,N,8,2", "CLOSECOM", "TIMEINIT", "SENDBYTE 1",
// "DELAY 200", "READBYTE". A cycle's reads run on the window's worker, so
// every look at the calls takes the lock. A test that gives input during a
// cycle holds the cycles: each then waits at its DELAY until the test lets it
// go, so that the cycle lasts exactly as long as the test needs. As the
// link's status it tells what the test set below; those queries are not calls
// to the board, so none is recorded.
class RecordingBoard : public boardlink::Board, public boardlink::PortStatus {
public:
    std::map<std::string, std::int16_t> openResult; // by port ("COM4"); 1 when not listed
    std::deque<std::int16_t> bytes; // what READBYTE gives, then -1
    std::map<int, boardlink::PortState> states; // what portState() tells, by port
    std::vector<std::string> failures; // what the next takeOpenFailures() gives
    bool inStep = true; // what answerInStep() tells
    bool gone = false; // what lost() tells
    bool comesBack = true; // what reopen() gives
    int reopens = 0; // how often reopen() was asked

    std::int16_t OPENCOM(const std::string& settings) override
    {
        record("OPENCOM " + settings);
        const auto it = openResult.find(settings.substr(0, settings.find(':')));
        return it == openResult.end() ? 1 : it->second;
    }
    void CLOSECOM() override { record("CLOSECOM"); }
    void TIMEINIT() override { record("TIMEINIT"); }
    void SENDBYTE(std::int16_t v) override { record("SENDBYTE " + std::to_string(v)); }
    void DELAY(double ms) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "DELAY %g", ms);
        record(text);
        std::unique_lock lock(mutex_);
        if (!holding_)
            return;
        // Bounded, so that a test that fails before it lets the cycle go still ends.
        if (released_.wait_for(lock, std::chrono::seconds(10), [this] { return letGo_ > 0; }))
            --letGo_;
    }
    std::int16_t READBYTE() override
    {
        record("READBYTE");
        std::lock_guard lock(mutex_);
        if (bytes.empty())
            return -1;
        const std::int16_t b = bytes.front();
        bytes.pop_front();
        return b;
    }

    bool lost() const override { return gone; }
    bool reopen() override
    {
        ++reopens;
        gone = gone && !comesBack;
        return comesBack;
    }

    boardlink::PortState portState(int port) const override
    {
        const auto it = states.find(port);
        return it == states.end() ? boardlink::PortState{} : it->second;
    }
    std::vector<std::string> takeOpenFailures() override { return std::exchange(failures, {}); }
    bool answerInStep() const override { return inStep; }

    long count(const std::string& call) const
    {
        std::lock_guard lock(mutex_);
        return std::count(calls_.begin(), calls_.end(), call);
    }
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clearCalls()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    // From now on each cycle waits at its DELAY for releaseCycle().
    void holdCycles()
    {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // Lets one held cycle go on: the one waiting now, or the next to come.
    void releaseCycle()
    {
        {
            std::lock_guard lock(mutex_);
            ++letGo_;
        }
        released_.notify_all();
    }

    // The calls one acquisition cycle must make, bytes to the board included.
    static std::vector<std::string> cycleCalls()
    {
        std::vector<std::string> c{"TIMEINIT", "SENDBYTE 1", "DELAY 200", "SENDBYTE 1"};
        c.insert(c.end(), 513, "READBYTE");
        for (int i = 0; i < 512; ++i) {
            c.push_back("SENDBYTE 34");
            c.push_back("SENDBYTE 27");
        }
        return c;
    }

private:
    void record(std::string call)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::condition_variable released_;
    bool holding_ = false;
    int letGo_ = 0;
};
