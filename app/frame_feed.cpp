// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frame_feed.h"

#include <algorithm>

namespace app {

void FrameFeed::add(values::FrameSink& sink, Delivery delivery)
{
    sinks_.push_back({&sink, delivery, ++added_});
}

void FrameFeed::remove(const values::FrameSink& sink)
{
    std::erase_if(sinks_, [&sink](const Entry& e) { return e.sink == &sink; });
}

values::FrameSink* FrameFeed::find(long id) const
{
    const auto e = std::find_if(sinks_.begin(), sinks_.end(), [id](const Entry& entry) { return entry.id == id; });
    return e == sinks_.end() ? nullptr : e->sink;
}

void FrameFeed::takeFrame(const values::Frame& frame)
{
    // A sink may stop at a message box, where anything may add or remove one.
    const std::vector<Entry> now = sinks_;
    for (const Entry& e : now) {
        values::FrameSink* sink = find(e.id);
        if (!sink)
            continue;
        if (e.delivery == Delivery::AtOnce) {
            sink->takeFrame(frame);
            continue;
        }
        QMetaObject::invokeMethod(
            &queue_,
            [this, id = e.id, frame] {
                if (values::FrameSink* still = find(id))
                    still->takeFrame(frame);
            },
            Qt::QueuedConnection);
    }
}

} // namespace app
