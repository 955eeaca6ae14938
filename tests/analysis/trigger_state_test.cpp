// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The word over the trace says what the trigger is doing: waiting (and how
// long since it last fired), fired, or stopped, and what to press; from what
// the acquisition is doing and what the trigger found, never one without the other.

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

// Steps written as "mn r A x10 -20": mode (o, a, n or s), "Auto" running (r)
// or halted (h), Arm, a frame that crossed the level at second 10, one that
// did not at second 20.
void run(TriggerStatus& status, const std::string& steps)
{
    std::istringstream words(steps);
    for (std::string word; words >> word;) {
        if (word[0] == 'm') {
            const std::string modes = "oans";
            status.setMode(static_cast<TriggerMode>(modes.find(word[1])));
        } else if (word == "r" || word == "h") {
            status.setAutoRunning(word == "r");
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
        {"off, whatever comes", "mo r x1 -2", 3, "Trigger off"},
        {"auto before any frame", "ma r", 0, "Armed"},
        {"auto, the last frame crossed", "ma r -1 x2", 3, "Triggered"},
        {"auto, the last frame did not", "ma r x1 -2", 3, "Not triggered"},
        {"auto chosen with nothing acquiring", "ma h", 0, "Not acquiring"},
        {"auto stopped after a crossing: the frame shown crossed", "ma r x1 h", 3, "Triggered"},
        {"normal before any frame", "mn r", 0, "Armed"},
        {"normal with nothing acquiring is not armed", "mn h", 0, "Not acquiring"},
        {"normal, never fired", "mn r -1 -2", 9, "Waiting for trigger"},
        {"normal, fired 12 s ago", "mn r x10 -20", 22, "Waiting for trigger (12 s)"},
        {"normal, fired just now", "mn r -1 x2", 30, "Triggered"},
        {"normal stopped while waiting waits no more", "mn r x10 -20 h", 22, "Not triggered"},
        {"normal, auto again: waiting again", "mn r x10 -20 h r", 22, "Waiting for trigger (12 s)"},
        {"a crossing in another mode counts as the last", "ma r x1 mn -5", 61, "Waiting for trigger (1 min)"},
        {"single kept from the last run", "h ms", 0, "Stopped: press Arm"},
        {"single chosen while auto runs", "r ms", 0, "Not armed: press Arm"},
        {"single not armed looks at nothing", "h ms x1 -2", 3, "Stopped: press Arm"},
        {"single not armed, auto runs: looks at nothing", "r ms x1 -2", 3, "Not armed: press Arm"},
        {"single armed", "h ms A", 0, "Armed"},
        {"single armed is acquiring, whatever auto does", "ms A h", 0, "Armed"},
        {"single armed, no crossing yet", "ms A r -5 -6", 9, "Waiting for trigger"},
        {"single done", "ms A r -1 x2", 3, "Stopped"},
        {"single done, auto stopped by it", "ms A r -1 x2 h", 3, "Stopped"},
        {"single done, frames after it", "ms A r x2 -3 x4", 5, "Stopped"},
        {"single armed again", "ms A r x2 h A", 3, "Armed"},
        {"single armed again, waiting since its shot", "ms A x2 A -3", 4, "Waiting for trigger (2 s)"},
        {"the same mode again changes nothing", "mn r x1 mn", 2, "Triggered"},
        {"a new mode starts afresh", "ms A x1 r mn", 2, "Armed"},
        {"arm outside single does nothing", "mn r -1 A", 2, "Waiting for trigger"},
        {"back to single, auto stopped: press Arm", "ms A mn h ms", 2, "Stopped: press Arm"},
    };
    for (const auto& row : rows) {
        TriggerStatus status;
        run(status, row.steps);
        EXPECT_EQ(status.text(at(row.now)), row.says) << row.name << ": " << row.steps;
    }
}

// Every mode, acquisition and finding has its one state; the sequences above
// only ever reach these.
TEST(TriggerStatus, OneStateForEachModeAcquisitionAndFinding)
{
    using enum Acquisition;
    using enum Found;
    const struct {
        const char* name;
        TriggerMode mode;
        Acquisition acquisition;
        Found found;
        const char* says;
    } rows[] = {
        {"auto, running, no frame yet", TriggerMode::Auto, Auto, Nothing, "Armed"},
        {"auto, running, crossed", TriggerMode::Auto, Auto, Crossing, "Triggered"},
        {"auto, running, no crossing", TriggerMode::Auto, Auto, NoCrossing, "Not triggered"},
        {"auto, stopped, no frame yet", TriggerMode::Auto, Halted, Nothing, "Not acquiring"},
        {"auto, stopped, crossed", TriggerMode::Auto, Halted, Crossing, "Triggered"},
        {"auto, stopped, no crossing", TriggerMode::Auto, Halted, NoCrossing, "Not triggered"},
        {"normal, running, no frame yet", TriggerMode::Normal, Auto, Nothing, "Armed"},
        {"normal, running, crossed", TriggerMode::Normal, Auto, Crossing, "Triggered"},
        {"normal, running, no crossing", TriggerMode::Normal, Auto, NoCrossing, "Waiting for trigger"},
        {"normal, stopped, no frame yet", TriggerMode::Normal, Halted, Nothing, "Not acquiring"},
        {"normal, stopped, crossed", TriggerMode::Normal, Halted, Crossing, "Triggered"},
        {"normal, stopped, no crossing", TriggerMode::Normal, Halted, NoCrossing, "Not triggered"},
        {"single armed, no frame yet", TriggerMode::Single, SingleArmed, Nothing, "Armed"},
        {"single armed, no crossing", TriggerMode::Single, SingleArmed, NoCrossing, "Waiting for trigger"},
        {"single armed, crossed", TriggerMode::Single, SingleArmed, Crossing, "Stopped"},
        {"single, auto running, not armed", TriggerMode::Single, Auto, Nothing, "Not armed: press Arm"},
        {"single, auto running, no crossing", TriggerMode::Single, Auto, NoCrossing, "Not armed: press Arm"},
        {"single, auto running, its frame kept", TriggerMode::Single, Auto, Crossing, "Stopped"},
        {"single, stopped, not armed", TriggerMode::Single, Halted, Nothing, "Stopped: press Arm"},
        {"single, stopped, no crossing", TriggerMode::Single, Halted, NoCrossing, "Stopped: press Arm"},
        {"single, stopped, its frame kept", TriggerMode::Single, Halted, Crossing, "Stopped"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(StateText(StateOf(row.mode, row.acquisition, row.found), std::nullopt, at(0)), row.says) << row.name;
    for (Acquisition acquisition : {Halted, Auto, SingleArmed})
        for (Found found : {Nothing, Crossing, NoCrossing})
            EXPECT_EQ(StateOf(TriggerMode::Off, acquisition, found), TriggerState::Off) << "off is off, whatever runs";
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
        return std::string("[") + text + "]";
    });
    TriggerStatus status;
    run(status, "mn r x10 -20");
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
    EXPECT_FALSE(viewer.armed());
    viewer.setAutoRunning(false);
    viewer.take(at(9), 5, sine);
    EXPECT_EQ(viewer.triggerStatus().text(at(10)), "Stopped") << "not armed: the frame is not kept";
    viewer.armSingle();
    viewer.setAutoRunning(true);
    EXPECT_EQ(viewer.triggerStatus().acquisition(), Acquisition::SingleArmed) << "the viewer's trigger is armed too";
    EXPECT_TRUE(viewer.armed());
    TriggerSettings automatic;
    automatic.mode = TriggerMode::Auto;
    viewer.setTriggerSettings(automatic);
    EXPECT_FALSE(viewer.armed());
    EXPECT_EQ(viewer.triggerStatus().acquisition(), Acquisition::Auto) << "leaving Single disarms both";
    viewer.take(at(11), 6, flat);
    EXPECT_EQ(viewer.triggerStatus().text(at(12)), "Not triggered");
    viewer.setTriggerSettings(normal);
    viewer.setAutoRunning(false);
    EXPECT_EQ(viewer.triggerStatus().text(at(13)), "Not acquiring") << "normal, nothing coming: not armed";
}

} // namespace
