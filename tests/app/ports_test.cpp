// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ports.h"

#include "tests/support/qt_print.h"
#include "tests/support/recording_board.h"

#include <gtest/gtest.h>

namespace {

using State = boardlink::PortState;

// The note over the plot after a frame that is not whole, for each way a
// port can be.
TEST(Ports, FrameNoteSaysWhichPortAndWhy)
{
    const struct {
        const char* name;
        int port;
        State state;
        int missing;
        int suspect;
        const char* note;
    } rows[] = {
        {"whole", 4, {"/dev/ttyUSB0", "default", true, "", "", "", ""}, 0, 0, ""},
        {"no port open", 0, {}, 513, 0, "No port open: 513 of 513 samples missing"},
        {"its device went away",
         4,
         {"/dev/ttyUSB0", "default", false, "", "", "/dev/ttyUSB0 went away at 12:03:07", ""},
         513,
         0,
         "COM4: /dev/ttyUSB0 went away at 12:03:07: 513 of 513 samples missing"},
        {"no answer",
         3,
         {"/dev/ttyS2", "default", true, "", "", "", ""},
         513,
         0,
         "No answer from COM3 (/dev/ttyS2): 513 of 513 samples missing"},
        {"cut short", 4, {"/dev/ttyUSB0", "default", true, "", "", "", ""}, 37, 0, "COM4: 37 of 513 samples missing"},
        {"out of step",
         4,
         {"/dev/ttyUSB0", "default", true, "", "", "", ""},
         0,
         513,
         "COM4: answer out of step, frame not whole"},
        {"out of step and cut short",
         3,
         {"/dev/ttyS2", "default", true, "", "", "", ""},
         40,
         473,
         "COM3: answer out of step, frame not whole"},
        {"a device named like a placeholder",
         3,
         {"/dev/tty%1", "default", true, "", "", "", ""},
         513,
         0,
         "No answer from COM3 (/dev/tty%1): 513 of 513 samples missing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::FrameNote(row.port, row.state, row.missing, row.suspect), QString::fromUtf8(row.note));
    }
}

// The port a cycle ran on: the open one, else the one whose device went away.
TEST(Ports, TheCyclesPortIsTheOpenOrTheLostOne)
{
    const struct {
        const char* name;
        State com4, com3;
        int port;
    } rows[] = {
        {"none", {}, {}, 0},
        {"COM3 open", {}, {"/dev/ttyS2", "", true, "", "", "", ""}, 3},
        {"COM4 lost", {"/dev/ttyUSB0", "", false, "", "", "gone", ""}, {}, 4},
        {"COM3 lost, COM4 closed",
         {"/dev/ttyUSB0", "", false, "", "not present", "", ""},
         {"/dev/ttyS2", "", false, "", "", "gone", ""},
         3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingBoard board;
        board.states = {{4, row.com4}, {3, row.com3}};
        EXPECT_EQ(app::CyclePort(board), row.port);
    }
}

} // namespace
