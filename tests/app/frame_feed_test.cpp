// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one list of where frames go: each sink has each frame once, in the
// order added, at once or after its giver has returned, and none once removed.

#include "app/frame_feed.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using app::FrameFeed;

// A sink that logs each frame it takes by its name, its number and its first sample.
struct LoggingSink : values::FrameSink {
    LoggingSink(std::string name, std::vector<std::string>& log)
        : name(std::move(name)),
          log(log)
    {
    }
    void takeFrame(const values::Frame& frame) override
    {
        log.push_back(name + " " + std::to_string(frame.number) + "/" + std::to_string(frame.samples[0]));
        if (then)
            then();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> then;
};

values::Frame numbered(long number)
{
    values::Frame f;
    f.number = number;
    f.samples.fill(static_cast<std::int16_t>(number * 10));
    return f;
}

// The recorder and the publisher have the frame before the call that gives it
// returns; the analysis window only after, from the event loop, in turn.
TEST(FrameFeed, EachSinkHasEachFrameInTheOrderAddedQueuedOnesAfterTheGiver)
{
    std::vector<std::string> log;
    LoggingSink recorder("recorder", log), analysis("analysis", log), publisher("publisher", log), later("later", log);
    FrameFeed feed;
    feed.add(recorder);
    feed.add(analysis, FrameFeed::Delivery::Queued);
    feed.add(publisher);
    feed.add(later, FrameFeed::Delivery::Queued);
    feed.takeFrame(numbered(1));
    log.push_back("returned");
    feed.takeFrame(numbered(2));
    EXPECT_EQ(
        log,
        (std::vector<std::string>{"recorder 1/10", "publisher 1/10", "returned", "recorder 2/20", "publisher 2/20"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>(log.begin() + 5, log.end()),
              (std::vector<std::string>{"analysis 1/10", "later 1/10", "analysis 2/20", "later 2/20"}));
}

// What a sink does with a frame may change the list (a failed write's message
// box lets a person stop publishing): a sink removed has no frame from then
// on, a queued one included, nor one queued for it before it was added again;
// a sink added has the next frame first; a feed gone leaves nothing queued.
TEST(FrameFeed, ASinkRemovedHasNoFrameFromThenOnAndOneAddedHasTheNext)
{
    std::vector<std::string> log;
    LoggingSink first("first", log), removed("removed", log), added("added", log), queued("queued", log),
        again("again", log);
    FrameFeed feed;
    feed.add(first);
    feed.add(removed);
    feed.add(queued, FrameFeed::Delivery::Queued);
    feed.add(again, FrameFeed::Delivery::Queued);
    first.then = [&] {
        feed.remove(removed);
        feed.add(added);
        first.then = nullptr;
    };
    feed.takeFrame(numbered(1));
    feed.remove(queued);
    feed.remove(again);
    feed.add(again, FrameFeed::Delivery::Queued);
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"first 1/10"}));
    feed.takeFrame(numbered(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"first 1/10", "first 2/20", "added 2/20", "again 2/20"}));

    auto gone = std::make_unique<FrameFeed>();
    gone->add(queued, FrameFeed::Delivery::Queued);
    gone->takeFrame(numbered(3));
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 4u) << "nothing queued outlives its feed";
}

} // namespace
