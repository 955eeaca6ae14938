// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A frame's samples as :WAVeform:DATA? sends them, byte by byte, and the preamble that says how to read them.

#include "remote/encoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 513 samples: 0..255 twice over, and a missing one at 3 and at the end.
std::vector<std::int16_t> Samples()
{
    std::vector<std::int16_t> s(513);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(i % 256);
    s[3] = -1;
    s[512] = -1;
    return s;
}

const analysis::Calibration kVolts{0.02, -2.5, "V"};

TEST(Waveform, ByteIsABlockOfOneByteASample)
{
    const std::string answer = remote::WaveformAnswer(Samples(), remote::WaveFormat::Byte, kVolts);
    ASSERT_EQ(answer.size(), 5u + 513u);
    EXPECT_EQ(answer.substr(0, 5), "#3513");
    for (std::size_t i = 0; i < 513; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(answer[5 + i]), i == 3 || i == 512 ? 0 : i % 256) << "sample " << i;
}

TEST(Waveform, WordIsSigned16BitsLowByteFirstWithMinusOneForMissing)
{
    const std::string answer = remote::WaveformAnswer(Samples(), remote::WaveFormat::Word, kVolts);
    ASSERT_EQ(answer.size(), 6u + 1026u);
    EXPECT_EQ(answer.substr(0, 6), "#41026");
    const auto word = [&](std::size_t i) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(answer[6 + 2 * i]) |
                                         static_cast<std::uint8_t>(answer[7 + 2 * i]) << 8);
    };
    EXPECT_EQ(word(0), 0);
    EXPECT_EQ(word(255), 255);
    EXPECT_EQ(static_cast<std::uint8_t>(answer[6 + 2 * 255]), 0xFF); // low byte first
    EXPECT_EQ(static_cast<std::uint8_t>(answer[7 + 2 * 255]), 0x00);
    EXPECT_EQ(word(3), -1);
    EXPECT_EQ(word(512), -1);
    EXPECT_EQ(word(300), 300 % 256);
}

TEST(Waveform, RealIsFloat32LittleEndianInTheUnitWithNaNForMissing)
{
    const std::string answer = remote::WaveformAnswer(Samples(), remote::WaveFormat::Real, kVolts);
    ASSERT_EQ(answer.size(), 6u + 2052u);
    EXPECT_EQ(answer.substr(0, 6), "#42052");
    const auto real = [&](std::size_t i) {
        std::uint32_t bits = 0;
        for (int b = 3; b >= 0; --b)
            bits = bits << 8 | static_cast<std::uint8_t>(answer[6 + 4 * i + b]);
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    };
    EXPECT_FLOAT_EQ(real(0), -2.5f);
    EXPECT_FLOAT_EQ(real(200), static_cast<float>(-2.5 + 0.02 * 200));
    EXPECT_TRUE(std::isnan(real(3)));
    EXPECT_TRUE(std::isnan(real(512)));
}

TEST(Waveform, AsciiIsTheCountsCommaSeparated)
{
    const std::vector<std::int16_t> s{0, 255, -1, 17};
    EXPECT_EQ(remote::WaveformAnswer(s, remote::WaveFormat::Ascii, kVolts), "0,255,-1,17");
}

TEST(Waveform, NoSamplesIsAnEmptyBlock)
{
    EXPECT_EQ(remote::WaveformAnswer({}, remote::WaveFormat::Word, kVolts), "#10");
    EXPECT_EQ(remote::WaveformAnswer({}, remote::WaveFormat::Ascii, kVolts), "");
}

TEST(Waveform, PreambleSaysHowToReadTheSamples)
{
    remote::Frame frame{Samples(), 77, 2, 5};
    EXPECT_EQ(remote::PreambleAnswer(frame, 1000, kVolts), "513,0.001,0.02,-2.5,77,2,5");
    EXPECT_EQ(remote::PreambleAnswer(frame, 0, {}), "513,9.91E+37,1,0,77,2,5");
}

TEST(Answers, BlocksNumbersAndStrings)
{
    EXPECT_EQ(remote::Block(std::string(1234, 'x')).substr(0, 6), "#41234");
    EXPECT_EQ(remote::Block("abc"), "#13abc");
    EXPECT_EQ(remote::NumberAnswer(0.1), "0.1");
    EXPECT_EQ(remote::NumberAnswer(std::nan("")), "9.91E+37");
    EXPECT_EQ(remote::NumberAnswer(INFINITY), "9.91E+37");
    EXPECT_EQ(remote::StringAnswer("a\"b"), "\"a\"\"b\"");
}

} // namespace
