// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The word over the trace says what the trigger is doing: waiting (and how
// long since it last fired), fired, or stopped, and what to press.

#include "analysis/trigger_state.h"
#include "analysis/viewer.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace analysis;
using Time = TriggerStatus::Time;

Time at(long seconds)
{
    return Time(std::chrono::seconds(seconds));
}

// Steps written as "mn A x10 -20": mode (o, a, n or s), Arm, a frame that
// crossed the level at second 10, one that did not at second 20.
void run(TriggerStatus& status, const std::string& steps)
{
    std::istringstream words(steps);
    for (std::string word; words >> word;) {
        if (word[0] == 'm') {
            const std::string modes = "oans";
            status.setMode(static_cast<TriggerMode>(modes.find(word[1])));
        } else if (word == "A") {
            status.arm();
        } else {
            status.frame(at(std::stol(word.substr(1))), word[0] == 'x');
        }
    }
}

TEST(TriggerStatus, SaysWhatTheTriggerIsDoing)
{
    const struct {
        const char* name;
        const char* steps;
        long now;
        const char* says;
    } rows[] = {
        {"off, whatever comes", "mo x1 -2", 3, "Trigger off"},
        {"auto before any frame", "ma", 0, "Armed"},
        {"auto, the last frame crossed", "ma -1 x2", 3, "Triggered"},
        {"auto, the last frame did not", "ma x1 -2", 3, "Not triggered"},
        {"normal before any frame", "mn", 0, "Armed"},
        {"normal, never fired", "mn -1 -2", 9, "Waiting for trigger"},
        {"normal, fired 12 s ago", "mn x10 -20", 22, "Waiting for trigger (12 s)"},
        {"normal, fired just now", "mn -1 x2", 30, "Triggered"},
        {"a crossing in another mode counts as the last", "ma x1 mn -5", 61, "Waiting for trigger (1 min)"},
        {"single kept from the last run", "ms", 0, "Stopped: press Arm"},
        {"single not armed looks at nothing", "ms x1 -2", 3, "Stopped: press Arm"},
        {"single armed", "ms A", 0, "Armed"},
        {"single armed, no crossing yet", "ms A -5 -6", 9, "Waiting for trigger"},
        {"single done", "ms A -1 x2", 3, "Stopped"},
        {"single done, frames after it", "ms A x2 -3 x4", 5, "Stopped"},
        {"single armed again", "ms A x2 A", 3, "Armed"},
        {"single armed again, waiting since its shot", "ms A x2 A -3", 4, "Waiting for trigger (2 s)"},
        {"the same mode again changes nothing", "mn x1 mn", 2, "Triggered"},
        {"a new mode starts afresh", "ms A x1 mn", 2, "Armed"},
        {"arm outside single does nothing", "mn -1 A", 2, "Waiting for trigger"},
        {"back to single: press Arm", "ms A mn ms", 2, "Stopped: press Arm"},
    };
    for (const auto& row : rows) {
        TriggerStatus status;
        run(status, row.steps);
        EXPECT_EQ(status.text(at(row.now)), row.says) << row.name << ": " << row.steps;
    }
}

TEST(TriggerStatus, TimeSinceTheLastTriggerInWholeUnits)
{
    using std::chrono::seconds;
    const struct {
        long seconds;
        const char* says;
    } rows[] = {{0, "0 s"},       {59, "59 s"},  {60, "1 min"},   {119, "1 min"},
                {3599, "59 min"}, {3600, "1 h"}, {90000, "25 h"}, {-30, "0 s"}};
    for (const auto& row : rows)
        EXPECT_EQ(ElapsedText(seconds(row.seconds)), row.says) << row.seconds << " s, the clock set back when below 0";
}

// Each text whole to the translator, the time filled in after.
TEST(TriggerStatus, TranslatedWholeWithTheTimeFilledIn)
{
    std::vector<std::string> contexts;
    const Translator brackets([&contexts](const char* context, const char* text) {
        contexts.emplace_back(context);
        return "[" + std::string(text) + "]";
    });
    TriggerStatus status;
    run(status, "mn x10 -20");
    EXPECT_EQ(status.text(at(22), brackets), "[Waiting for trigger ([12 s])]");
    for (const std::string& c : contexts)
        EXPECT_EQ(c, "analysis::TriggerStatus");
}

// The viewer keeps the word in step with the frames the trigger judges.
TEST(TriggerStatus, FollowsTheFramesTheViewerTakes)
{
    const auto flat = std::vector<std::int16_t>(513, 90);
    const auto sine = sineFrame(128, 100, 100);
    Viewer viewer;
    TriggerSettings normal;
    normal.mode = TriggerMode::Normal;
    viewer.setTriggerSettings(normal);
    viewer.take(at(1), 1, sine);
    viewer.take(at(2), 2, flat);
    EXPECT_EQ(viewer.triggerStatus().text(at(5)), "Waiting for trigger (4 s)");
    viewer.armSingle();
    EXPECT_EQ(viewer.triggerStatus().text(at(5)), "Armed");
    viewer.take(at(6), 3, flat);
    EXPECT_EQ(viewer.triggerStatus().state(), TriggerState::Waiting);
    EXPECT_TRUE(viewer.take(at(7), 4, sine).singleDone);
    EXPECT_EQ(viewer.triggerStatus().text(at(8)), "Stopped");
    viewer.take(at(9), 5, sine);
    EXPECT_EQ(viewer.triggerStatus().text(at(10)), "Stopped") << "not armed: the frame is not kept";
    TriggerSettings automatic;
    automatic.mode = TriggerMode::Auto;
    viewer.setTriggerSettings(automatic);
    viewer.take(at(11), 6, flat);
    EXPECT_EQ(viewer.triggerStatus().text(at(12)), "Not triggered");
}

} // namespace
