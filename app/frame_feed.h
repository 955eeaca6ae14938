// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/frame_sink.h"

#include <QObject>

#include <vector>

namespace app {

// Where the frames of one source go: the window's cycle, a capture's cycles
// or a broker's frames, each to every sink added, in the order added. The
// one list of them for each way the program runs; what a sink does with a
// frame is its own. No widgets.
class FrameFeed {
public:
    enum class Delivery {
        AtOnce, // inside takeFrame()
        // From the event loop once takeFrame()'s caller has returned: after
        // the cycle and what was held during it, so that the sink never
        // lengthens a cycle.
        Queued,
    };

    FrameFeed() = default;
    FrameFeed(const FrameFeed&) = delete;
    FrameFeed& operator=(const FrameFeed&) = delete;

    // From the next frame on. A sink must be removed before it goes.
    void add(values::FrameSink& sink, Delivery delivery = Delivery::AtOnce);
    // No frame from now on, not even one queued for it already.
    void remove(const values::FrameSink& sink);

    // A frame to every sink. One a sink removes meanwhile is skipped; one
    // added meanwhile has the next frame first.
    void takeFrame(const values::Frame& frame);

private:
    struct Entry {
        values::FrameSink* sink;
        Delivery delivery;
        long id; // which adding of it: a frame queued for a sink removed and added again is dropped
    };
    values::FrameSink* find(long id) const;

    std::vector<Entry> sinks_;
    long added_ = 0;
    QObject queue_; // the queued frames' context: none runs after the feed has gone
};

} // namespace app
