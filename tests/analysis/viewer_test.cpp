// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the analysis window shows, without a window: which frame, where in the
// history, aligned how, and what is measured.

#include "analysis/viewer.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace analysis;

// Frame n holds the value n in every sample, so a frame shown says which it is.
std::vector<std::int16_t> numbered(long n)
{
    return std::vector<std::int16_t>(513, static_cast<std::int16_t>(n));
}

// Runs steps written as "t3 p0 < > e c2": take 3 numbered frames, pick frame
// 0, one older, one newer, the newest, keep 2 frames. Returns whether the last
// take or keep changed the frame shown.
bool run(Viewer& viewer, const std::string& steps)
{
    std::istringstream words(steps);
    bool changed = false;
    for (std::string word; words >> word;) {
        const std::size_t n = word.size() > 1 ? std::stoul(word.substr(1)) : 0;
        switch (word[0]) {
        case 't':
            for (std::size_t k = 0; k < n; ++k) {
                const History& h = viewer.history();
                const long number = h.size() ? h.number(h.size() - 1) + 1 : 1;
                changed = viewer.take(History::Time(std::chrono::seconds(number)), number, numbered(number)).changed;
            }
            break;
        case 'p': viewer.show(n); break;
        case '<': viewer.showOlder(); break;
        case '>': viewer.showNewer(); break;
        case 'e': viewer.showNewest(); break;
        case 'c': changed = viewer.setCapacity(n); break;
        default: ADD_FAILURE() << "no step " << word;
        }
    }
    return changed;
}

// The frame shown is the one at the position, and "Export frame…" writes that one.
void expectShownAt(const Viewer& viewer, std::size_t position, long number)
{
    ASSERT_EQ(viewer.position(), position);
    EXPECT_EQ(viewer.history().number(position), number) << "the history's frame at the position";
    EXPECT_EQ(viewer.measured(), numbered(number)) << "the frame shown";
    EXPECT_EQ(viewer.drawn(), numbered(number)) << "drawn as it came: the trigger is off";
    const Viewer::Range one = viewer.exported(false);
    EXPECT_EQ(one.from, position);
    EXPECT_EQ(one.to, position + 1);
    const Viewer::Range all = viewer.exported(true);
    EXPECT_EQ(all.from, 0u);
    EXPECT_EQ(all.to, viewer.history().size());
}

TEST(Viewer, FollowsTheNewestOrStaysOnTheFramePicked)
{
    const struct {
        const char* name;
        const char* steps;
        std::size_t position;
        bool live;
        long shown; // the frame's number
    } rows[] = {
        {"each new frame shown while following", "t3", 2, true, 3},
        {"one back stops following", "t3 <", 1, false, 2},
        {"a new frame while looking back leaves the frame shown", "t3 < t1", 1, false, 2},
        {"one back from the oldest stays there", "t2 p0 <", 0, false, 1},
        {"one back with a single frame stops following", "t1 < t1", 0, false, 1},
        {"one on stays on the frame picked", "t4 p0 >", 1, false, 2},
        {"one on onto the newest follows again", "t3 p0 > > t1", 3, true, 4},
        {"one on from the newest follows it", "t3 p2 > t1", 3, true, 4},
        {"the newest picked is not followed", "t3 p2 t1", 2, false, 3},
        {"a pick past the newest picks the newest", "t3 p9 t1", 2, false, 3},
        {"the newest, and followed again", "t3 p0 e t1", 3, true, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Viewer viewer;
        run(viewer, row.steps);
        EXPECT_EQ(viewer.live(), row.live);
        expectShownAt(viewer, row.position, row.shown);
    }
}

TEST(Viewer, NothingToShowBeforeTheFirstFrame)
{
    Viewer viewer;
    EXPECT_FALSE(viewer.showOlder());
    EXPECT_FALSE(viewer.showNewer());
    EXPECT_FALSE(viewer.show(0));
    EXPECT_FALSE(viewer.showNewest());
    EXPECT_FALSE(viewer.position().has_value());
    EXPECT_FALSE(viewer.haveFrame());
    EXPECT_TRUE(viewer.measured().empty());
    EXPECT_FALSE(viewer.measurements().valid);
    EXPECT_TRUE(viewer.spectrum().level.empty());
    EXPECT_EQ(viewer.exported(false).to, 0u) << "no frame to export";
    EXPECT_TRUE(viewer.live());
}

TEST(Viewer, TheFramePickedKeepsItsPlaceAsTheHistoryIsTrimmed)
{
    const struct {
        const char* name;
        std::size_t capacity;
        const char* steps;
        std::size_t position;
        long shown;
        bool changed; // the last step showed another frame
    } rows[] = {
        {"the oldest going moves the frame picked down a place", 3, "t3 p1 t1", 0, 2, false},
        {"the frame picked going shows the oldest kept", 3, "t3 p0 t1", 0, 2, true},
        {"a full history rolling on under the frame picked", 4, "t4 p3 t2", 1, 4, false},
        {"a smaller history that keeps the frame picked", 5, "t5 p3 c2", 0, 4, false},
        {"a smaller history without the frame picked", 5, "t5 p1 c2", 0, 4, true},
        {"a smaller history while following", 5, "t5 c2", 1, 5, false},
        {"a larger history moves nothing", 3, "t3 p1 c10 t1", 1, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Viewer viewer(row.capacity);
        EXPECT_EQ(run(viewer, row.steps), row.changed);
        expectShownAt(viewer, row.position, row.shown);
    }
}

// A frame whose answer was out of step is not valid to measure wherever it is
// shown from: as it comes, or picked from the history again.
TEST(Viewer, TheOutOfStepMarkGoesWithItsFrame)
{
    const struct {
        const char* name;
        const char* steps;
        long shown;
        int suspect;
    } rows[] = {
        {"the newest, whole", "", 3, 0},
        {"one back: out of step", "<", 2, 40},
        {"two back: whole", "< <", 1, 0},
        {"picked from the history", "p0 p1", 2, 40},
        {"the oldest kept once the one picked went", "p0 c2", 2, 40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Viewer viewer;
        for (long n = 1; n <= 3; ++n)
            viewer.take({}, n, numbered(n), n == 2 ? 40 : 0);
        run(viewer, row.steps);
        EXPECT_EQ(viewer.measured(), numbered(row.shown));
        EXPECT_EQ(viewer.measurements().suspect, row.suspect);
        EXPECT_EQ(viewer.measurements().valid, row.suspect == 0);
        EXPECT_EQ(viewer.measurements().missing, 0) << "none of its samples is missing";
    }
}

TEST(Viewer, TriggerDecidesWhatANewFrameShowsAndHowAHistoryFrameIsAligned)
{
    const auto sine = sineFrame(128, 100, 100); // rising through 128 at 100, 200, ...
    const auto flat = std::vector<std::int16_t>(513, 90);
    const auto before = numbered(50); // shown before the row's frame, the trigger off
    const struct {
        const char* name;
        TriggerMode mode;
        bool arm;
        bool lookingBack; // one frame back when the row's frame comes
        const std::vector<std::int16_t>& frame;
        bool shown, triggered, singleDone;
    } rows[] = {
        {"off: as it came", TriggerMode::Off, false, false, sine, true, false, false},
        {"auto, a crossing: aligned", TriggerMode::Auto, false, false, sine, true, true, false},
        {"auto, none: as it came", TriggerMode::Auto, false, false, flat, true, false, false},
        {"normal, a crossing: aligned", TriggerMode::Normal, false, false, sine, true, true, false},
        {"normal, none: the frame shown stays", TriggerMode::Normal, false, false, flat, false, false, false},
        {"single armed, a crossing: its shot", TriggerMode::Single, true, false, sine, true, true, true},
        {"single armed, none: still waiting", TriggerMode::Single, true, false, flat, false, false, false},
        {"single not armed: nothing", TriggerMode::Single, false, false, sine, false, false, false},
        {"single armed while looking back: the shot taken, the frame shown stays", TriggerMode::Single, true, true,
         sine, false, false, true},
        {"auto while looking back: the frame shown stays", TriggerMode::Auto, false, true, sine, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Viewer viewer;
        viewer.take({}, 1, before);
        if (row.lookingBack)
            viewer.show(0);
        viewer.setTriggerSettings({row.mode, Edge::Rising, 128, 3, 200});
        if (row.arm)
            viewer.armSingle();
        const Viewer::Taken taken = viewer.take({}, 2, row.frame);
        EXPECT_EQ(taken.shown, row.shown);
        EXPECT_EQ(taken.changed, row.shown);
        EXPECT_EQ(taken.triggered, row.triggered);
        EXPECT_EQ(taken.singleDone, row.singleDone);
        EXPECT_EQ(viewer.armed(), row.mode == TriggerMode::Single && row.arm && !row.singleDone);
        EXPECT_EQ(viewer.triggered(), row.triggered);
        EXPECT_EQ(viewer.measured(), row.shown ? row.frame : before) << "measured as it came";
        if (row.triggered) {
            EXPECT_EQ(viewer.drawn()[200], row.frame[100]) << "the crossing at the position";
            EXPECT_EQ(viewer.drawn()[99], -1) << "before the frame began";
        } else {
            EXPECT_EQ(viewer.drawn(), viewer.measured());
        }

        // The same frame from the history, whatever the mode: aligned when it crosses.
        ASSERT_TRUE(viewer.show(1));
        const bool crosses = row.mode != TriggerMode::Off && &row.frame == &sine;
        EXPECT_EQ(viewer.triggered(), crosses);
        EXPECT_EQ(viewer.measured(), row.frame);
        EXPECT_EQ(viewer.measurements().missing, 0) << "what the alignment shifted out is not missing";
        if (crosses)
            EXPECT_EQ(viewer.drawn()[200], row.frame[100]);
        else
            EXPECT_EQ(viewer.drawn(), row.frame);
    }
}

TEST(Viewer, MeasurementsAndSpectrumAreOfTheFrameShown)
{
    Viewer viewer;
    viewer.take({}, 1, sineFrame(100, 50, 64)); // 513 / 64: bin 8
    ASSERT_FALSE(viewer.spectrum().peaks.empty());
    EXPECT_EQ(viewer.spectrum().peaks[0].bin, 8);
    EXPECT_NEAR(viewer.measurements().mean, 100, 0.5);

    viewer.showOlder();
    viewer.take({}, 2, sineFrame(60, 20, 513 / 20.0)); // bin 20
    EXPECT_EQ(viewer.spectrum().peaks[0].bin, 8) << "looking back: still the frame shown";
    EXPECT_NEAR(viewer.measurements().mean, 100, 0.5);
    viewer.showNewest();
    EXPECT_EQ(viewer.spectrum().peaks[0].bin, 20);
    EXPECT_NEAR(viewer.measurements().mean, 60, 0.5);

    // A sine's amplitude in counts, or its level against a full-scale sine in dB.
    viewer.setSpectrumSettings({WindowFunction::Hann, false, true});
    EXPECT_NEAR(viewer.spectrum().peaks[0].level, 20, 1.0);
    viewer.setSpectrumSettings({WindowFunction::Hann, true, true});
    EXPECT_NEAR(viewer.spectrum().peaks[0].level, 20 * std::log10(20 / kFullScaleAmplitude), 0.2);

    // 513 / 20 samples a period: at 513 samples a second, 20 Hz.
    EXPECT_EQ(viewer.readings()[7].unit, "1/sample");
    viewer.setSampleRate(513);
    EXPECT_EQ(viewer.readings()[7].unit, "Hz");
    EXPECT_NEAR(std::stod(viewer.readings()[7].value), 20, 0.2);
}

// Ctrl+C's text: the frame shown (not the newest, when looking back), when it
// came, the trigger's word, then its measurements in the calibration's unit,
// with "." and in s and Hz.
TEST(Viewer, CopiesTheFrameShownWithItsHeadLines)
{
    const auto at = [](long s) { return History::Time(std::chrono::seconds(s)); };
    Viewer viewer;
    viewer.setCalibration({0.02, -2.56, "V"});
    viewer.setSampleRate(6400);
    TriggerSettings normal;
    normal.mode = TriggerMode::Normal;
    viewer.setTriggerSettings(normal);
    EXPECT_EQ(viewer.copiedText(at(0)).substr(0, 4), "min\t") << "no frame: no head";
    viewer.take(at(100), 7, sineFrame(100, 50, 64));
    viewer.take(at(101), 8, std::vector<std::int16_t>(513, 90));
    const std::string copied = viewer.copiedText(at(104));
    const std::string head = "frame\t7\ntime\t" + IsoLocalTime(at(100)) + "\ntrigger\tWaiting for trigger (4 s)\n";
    EXPECT_EQ(copied.substr(0, head.size()), head) << "the last frame that crossed the level is the one shown";
    EXPECT_NE(copied.find("\nmin\t-1.56\tV\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("\nperiod\t0.01000\ts\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("\nfrequency\t100.0\tHz\n"), std::string::npos) << copied;
    EXPECT_EQ(viewer.readings()[6].unit, "ms") << "on screen, the unit that keeps it short";

    viewer.show(1);
    EXPECT_EQ(viewer.copiedText(at(104)).substr(0, 9), "frame\t8\nt") << "looking back: the frame picked";
    EXPECT_NE(viewer.copiedText(at(104)).find("\nmin\t-0.76\tV\n"), std::string::npos);
}

} // namespace

// A window that follows another source begins again: nothing of the frames
// before is kept, shown, averaged or said of the trigger; its settings stay.
TEST(Viewer, RestartForgetsTheFramesOfTheSourceBefore)
{
    const auto at = [](long s) { return History::Time(std::chrono::seconds(s)); };
    Viewer viewer;
    viewer.setAverage(4);
    TriggerSettings normal;
    normal.mode = TriggerMode::Normal;
    viewer.setTriggerSettings(normal);
    for (long n = 1; n <= 3; ++n)
        viewer.take(at(n), n, sineFrame(100, 50, 64));
    ASSERT_EQ(viewer.triggerStatus().state(), TriggerState::Triggered);

    viewer.setSource("lab/b9");
    viewer.restart();
    EXPECT_EQ(viewer.history().size(), 0U);
    EXPECT_FALSE(viewer.haveFrame());
    EXPECT_TRUE(viewer.drawn().empty());
    EXPECT_EQ(viewer.triggerStatus().state(), TriggerState::Armed) << "waiting for its first crossing";
    EXPECT_EQ(viewer.triggerSettings().mode, TriggerMode::Normal);

    viewer.setTriggerSettings({});
    viewer.take(at(10), 1, std::vector<std::int16_t>(513, 9));
    viewer.take(at(11), 2, std::vector<std::int16_t>(513, 9));
    ASSERT_TRUE(viewer.averaged());
    EXPECT_EQ(viewer.averager().held(), 2) << "the mean holds this source's frames alone";
    EXPECT_EQ(viewer.average(), std::vector<double>(513, 9.0));
    EXPECT_EQ(viewer.measurements().min, 9);
    EXPECT_EQ(viewer.measurements().max, 9);

    const std::string copied = viewer.copiedText(at(12));
    const std::string head = "frame\t2\ntime\t" + IsoLocalTime(at(11)) + "\ntrigger\tTrigger off\nboard\tlab/b9\n";
    EXPECT_EQ(copied.substr(0, head.size()), head) << copied;
    viewer.setSource({});
    EXPECT_EQ(viewer.copiedText(at(12)).find("board\t"), std::string::npos) << "the window's own board: no line";
}
