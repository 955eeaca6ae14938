// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/acquisition.h"
#include "link/port_settings.h"
#include "tests/support/recording_board.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PortSettings, ParsesTheWholeText)
{
    const auto s = boardlink::ParsePortSettings("COM4:38400,N,8,2");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->port, 4);
    EXPECT_EQ(s->baud, 38400);
    EXPECT_EQ(s->parity, 'N');
    EXPECT_EQ(s->dataBits, 8);
    EXPECT_EQ(s->stopBits, 2);
    EXPECT_EQ(s->frameBits(), 11);

    const auto t = boardlink::ParsePortSettings("com3:9600,e,7,1");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->port, 3);
    EXPECT_EQ(t->parity, 'E');
    EXPECT_EQ(t->frameBits(), 10);
}

TEST(PortSettings, RejectsWhatDoesNotParse)
{
    for (const char* text :
         {"", "COM4", "COM4:", "COM0:38400,N,8,1", "COM4:38400,X,8,1", "COM4:38400,N,9,1", "COM4:38400,N,8,3",
          "COM4:fast,N,8,1", "COM4:38400,N,8,1,", "LPT1:38400,N,8,1", "COM4:38400;N;8;1", "COM99999999:38400,N,8,1"})
        EXPECT_FALSE(boardlink::ParsePortSettings(text)) << text;
}

TEST(Acquisition, MakesTheCallsOfOneCycleInOrder)
{
    RecordingBoard board;
    board.bytes = {7, 8, 9};
    const values::Samples s = boardlink::Acquire(board);
    for (int i = 0; i < 512; ++i)
        boardlink::SendSegmentBytes(board);
    EXPECT_EQ(board.calls(), RecordingBoard::cycleCalls());
    EXPECT_EQ(s[0], 7);
    EXPECT_EQ(s[2], 9);
    EXPECT_EQ(s[3], -1) << "whatever READBYTE gives is a sample";
    EXPECT_EQ(s[512], -1);
}

} // namespace
