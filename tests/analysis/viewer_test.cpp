// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the analysis window shows, without a window: which frame, where in the
// history, aligned how, and what is measured.

#include "analysis/viewer.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <optional>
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
                changed =
                    viewer.take(FrameOf(History::Time(std::chrono::seconds(number)), number, numbered(number))).changed;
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
            viewer.take(FrameOf({}, n, numbered(n), n == 2 ? 40 : 0));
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
        viewer.take(FrameOf({}, 1, before));
        if (row.lookingBack)
            viewer.show(0);
        viewer.setTriggerSettings({row.mode, Edge::Rising, 128, 3, 200});
        if (row.arm)
            viewer.armSingle();
        const Viewer::Taken taken = viewer.take(FrameOf({}, 2, row.frame));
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
    viewer.take(FrameOf({}, 1, sineFrame(100, 50, 64))); // 513 / 64: bin 8
    ASSERT_FALSE(viewer.spectrum().peaks.empty());
    EXPECT_EQ(viewer.spectrum().peaks[0].bin, 8);
    EXPECT_NEAR(viewer.measurements().mean, 100, 0.5);

    viewer.showOlder();
    viewer.take(FrameOf({}, 2, sineFrame(60, 20, 513 / 20.0))); // bin 20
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
    const std::string none = "frame\t\ntime\t\ntrigger\tArmed\nmin\t-\tV\n";
    EXPECT_EQ(viewer.copiedText(at(0)).substr(0, none.size()), none) << "no frame: the head lines still, empty";
    EXPECT_NE(viewer.copiedText(at(0)).find("\nmissing\t-\tsamples\n"), std::string::npos)
        << "nothing measured, nothing said missing";
    viewer.take(FrameOf(at(99), 6, std::vector<std::int16_t>(513, 90)));
    const std::string waiting = "frame\t\ntime\t\ntrigger\tWaiting for trigger\n";
    EXPECT_EQ(viewer.copiedText(at(99)).substr(0, waiting.size()), waiting)
        << "no crossing yet: what a script waits on";
    viewer.take(FrameOf(at(100), 7, sineFrame(100, 50, 64)));
    viewer.take(FrameOf(at(101), 8, std::vector<std::int16_t>(513, 90)));
    const std::string copied = viewer.copiedText(at(104));
    const std::string head = "frame\t7\ntime\t" + IsoLocalTime(at(100)) + "\ntrigger\tWaiting for trigger (4 s)\n";
    EXPECT_EQ(copied.substr(0, head.size()), head) << "the last frame that crossed the level is the one shown";
    EXPECT_NE(copied.find("\nmin\t-1.56\tV\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("\nperiod\t0.01000\ts\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("\nfrequency\t100.0\tHz\n"), std::string::npos) << copied;
    EXPECT_EQ(viewer.readings()[6].unit, "ms") << "on screen, the unit that keeps it short";

    viewer.show(2);
    EXPECT_EQ(viewer.copiedText(at(104)).substr(0, 9), "frame\t8\nt") << "looking back: the frame picked";
    EXPECT_NE(viewer.copiedText(at(104)).find("\nmin\t-0.76\tV\n"), std::string::npos);
}

// Following the frames the trigger lets through, the window is at the frame
// shown, not at the newest kept: the line, the slider and "Export frame…" say
// the same frame the trace draws. When that frame leaves the history it stays
// shown, placed nowhere in it.
TEST(Viewer, FollowingTheTriggerTheHistoryIsAtTheFrameShown)
{
    const auto sine = sineFrame(128, 100, 100);
    const auto flat = std::vector<std::int16_t>(513, 90);
    Viewer viewer(4);
    viewer.setTriggerSettings({TriggerMode::Normal, Edge::Rising, 128, 3, 200});
    viewer.take(FrameOf({}, 1, flat));
    EXPECT_FALSE(viewer.haveFrame());
    EXPECT_EQ(viewer.shownIndex(), std::nullopt);
    EXPECT_EQ(viewer.exported(false).to, viewer.exported(false).from) << "no frame shown: none to export";
    viewer.take(FrameOf({}, 2, sine));
    viewer.take(FrameOf({}, 3, flat));
    viewer.take(FrameOf({}, 4, flat));
    EXPECT_TRUE(viewer.live());
    EXPECT_EQ(viewer.shownNumber(), 2);
    EXPECT_EQ(viewer.shownIndex(), 1u);
    EXPECT_EQ(viewer.position(), 1u) << "the frame shown, not the newest";
    EXPECT_EQ(viewer.exported(false).from, 1u);
    EXPECT_EQ(viewer.exported(false).to, 2u);
    EXPECT_FALSE(viewer.take(FrameOf({}, 5, flat)).changed) << "frame 1 goes: frame 2 moves down";
    EXPECT_EQ(viewer.shownIndex(), 0u);
    EXPECT_FALSE(viewer.take(FrameOf({}, 6, flat)).changed) << "frame 2 goes, and stays shown";
    EXPECT_EQ(viewer.shownNumber(), 2);
    EXPECT_EQ(viewer.measured(), sine);
    EXPECT_EQ(viewer.shownIndex(), std::nullopt);
    EXPECT_EQ(viewer.position(), 3u) << "stepping starts from the newest";
    EXPECT_EQ(viewer.exported(false).to, viewer.exported(false).from) << "the frame shown is not kept";
    viewer.take(FrameOf({}, 7, sine));
    EXPECT_EQ(viewer.shownIndex(), 3u);
    EXPECT_EQ(viewer.shownNumber(), 7);
    EXPECT_TRUE(viewer.showOlder());
    EXPECT_EQ(viewer.shownNumber(), 6) << "one back from the frame shown";
}

// With the trigger, what the alignment leaves out of a frame is outside it,
// not missing: a mean measures the samples it has and stays valid; only a
// sample the board did not send makes a frame not valid. A frame itself is
// measured as it came.
TEST(Viewer, AMeanMeasuresTheSamplesItHas)
{
    const auto sine = sineFrame(128, 100, 100); // rising through 128 at 100
    const auto early = sineFrame(128, 100, 100, -std::numbers::pi); // ... at 50
    auto gapped = sine;
    std::fill(gapped.begin() + 300, gapped.begin() + 305, std::int16_t{-1}); // the board sent none
    // The plain mean of frame[from, to) without its gaps: what should be measured.
    const auto meanOf = [](const std::vector<std::int16_t>& frame, int from, int to) {
        double sum = 0;
        int n = 0;
        for (int i = from; i < to; ++i)
            if (frame[static_cast<std::size_t>(i)] >= 0) {
                sum += frame[static_cast<std::size_t>(i)];
                ++n;
            }
        return sum / n;
    };
    using Frames = std::vector<const std::vector<std::int16_t>*>;
    const struct {
        const char* name;
        TriggerMode mode;
        int position;
        int average;
        Frames frames;
        int missing, outside, counted;
        bool valid;
        std::optional<double> mean;
    } rows[] = {
        {"off, a frame", TriggerMode::Off, 200, 0, {&sine}, 0, 0, 513, true, meanOf(sine, 0, 513)},
        {"off, averaged",
         TriggerMode::Off,
         200,
         4,
         {&sine, &sine, &sine, &sine},
         0,
         0,
         513,
         true,
         meanOf(sine, 0, 513)},
        {"normal, a frame: as it came", TriggerMode::Normal, 200, 0, {&sine}, 0, 0, 513, true, meanOf(sine, 0, 513)},
        {"normal, averaged: the first 100 drawn lie outside",
         TriggerMode::Normal,
         200,
         4,
         {&sine, &sine, &sine, &sine},
         0,
         100,
         413,
         true,
         meanOf(sine, 0, 413)},
        {"normal, averaged, one frame so far",
         TriggerMode::Normal,
         200,
         16,
         {&sine},
         0,
         100,
         413,
         true,
         meanOf(sine, 0, 413)},
        {"normal, averaged, the crossing drawn early: the last 80 lie outside",
         TriggerMode::Normal,
         20,
         4,
         {&sine, &sine, &sine, &sine},
         0,
         80,
         433,
         true,
         meanOf(sine, 80, 513)},
        {"normal, averaged, aligned apart: outside only where no frame reaches",
         TriggerMode::Normal,
         200,
         4,
         {&early, &sine},
         0,
         100,
         413,
         true,
         std::nullopt},
        {"normal, a frame with samples missing",
         TriggerMode::Normal,
         200,
         0,
         {&gapped},
         5,
         0,
         508,
         false,
         meanOf(gapped, 0, 513)},
        {"normal, averaged, samples missing in every frame",
         TriggerMode::Normal,
         200,
         4,
         {&gapped, &gapped, &gapped, &gapped},
         5,
         100,
         408,
         false,
         meanOf(gapped, 0, 413)},
        {"normal, averaged, missing in one frame: the others have them",
         TriggerMode::Normal,
         200,
         4,
         {&gapped, &sine, &sine, &sine},
         0,
         100,
         413,
         true,
         meanOf(sine, 0, 413)},
        {"off, averaged, samples missing in every frame",
         TriggerMode::Off,
         200,
         4,
         {&gapped, &gapped, &gapped, &gapped},
         5,
         0,
         508,
         false,
         meanOf(gapped, 0, 513)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Viewer viewer;
        viewer.setTriggerSettings({row.mode, Edge::Rising, 128, 3, row.position});
        viewer.setAverage(row.average);
        long number = 0;
        for (const auto* frame : row.frames)
            ASSERT_TRUE(viewer.take(FrameOf({}, ++number, *frame)).shown);
        const Measurements& m = viewer.measurements();
        EXPECT_EQ(m.missing, row.missing);
        EXPECT_EQ(m.outside, row.outside);
        EXPECT_EQ(m.counted, row.counted);
        EXPECT_EQ(m.valid, row.valid);
        EXPECT_EQ(m.min, 28);
        EXPECT_EQ(m.max, 228);
        if (row.mean) {
            EXPECT_NEAR(m.mean, *row.mean, 1e-9);
        }
        EXPECT_EQ(viewer.readings().back().value, std::to_string(row.missing)) << "the missing line";
        const std::vector<std::int16_t>& drawn = viewer.drawn();
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](std::int16_t v) { return v < -1; }), 0)
            << "drawn, an empty place is -1 whatever left it empty";
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), std::int16_t{-1}),
                  row.average > 1 || row.mode == TriggerMode::Off ? row.missing + row.outside : 100 + row.missing)
            << "what the trace leaves empty";
    }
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
        viewer.take(FrameOf(at(n), n, sineFrame(100, 50, 64)));
    ASSERT_EQ(viewer.triggerStatus().state(), TriggerState::Triggered);

    viewer.setSource("lab/b9");
    viewer.restart();
    EXPECT_EQ(viewer.history().size(), 0U);
    EXPECT_FALSE(viewer.haveFrame());
    EXPECT_TRUE(viewer.drawn().empty());
    EXPECT_EQ(viewer.triggerStatus().state(), TriggerState::Armed) << "waiting for its first crossing";
    EXPECT_EQ(viewer.triggerSettings().mode, TriggerMode::Normal);

    viewer.setTriggerSettings({});
    viewer.take(FrameOf(at(10), 1, std::vector<std::int16_t>(513, 9)));
    viewer.take(FrameOf(at(11), 2, std::vector<std::int16_t>(513, 9)));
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
