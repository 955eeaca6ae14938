// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Messages cut from the bytes as they come, and read into their commands.

#include "remote/message_reader.h"
#include "remote/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Messages(remote::MessageReader& reader)
{
    std::vector<std::string> out;
    while (auto m = reader.next())
        out.push_back(m->tooLong ? "<too long>" : m->text);
    return out;
}

TEST(MessageReader, ABlockKeepsItsNewlinesAndAQuoteLeftOpenEndsAtTheLine)
{
    remote::MessageReader reader;
    reader.feed(":SYST:SET #15a\nb\nc;*OPC?\n:CAL:UNIT \"V\n*IDN?\n'a''\n'\n");
    EXPECT_EQ(Messages(reader),
              (std::vector<std::string>{":SYST:SET #15a\nb\nc;*OPC?", ":CAL:UNIT \"V", "*IDN?", "'a''", "'"}));
}

TEST(MessageReader, BytesInPiecesMakeTheSameMessages)
{
    const std::string bytes = ":A #213" + std::string(13, '\n') + ";B\n#0xyz\nC 'x\"y'\n";
    remote::MessageReader whole;
    whole.feed(bytes);
    const std::vector<std::string> expected = Messages(whole);
    ASSERT_EQ(expected.size(), 3u);
    remote::MessageReader pieces;
    std::vector<std::string> got;
    for (const char c : bytes) {
        pieces.feed(std::string(1, c));
        for (const std::string& m : Messages(pieces))
            got.push_back(m);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(pieces.held(), 0u);
}

TEST(MessageReader, LongestLineIsTakenOneMoreIsNot)
{
    remote::MessageReader reader;
    reader.feed(std::string(remote::MessageReader::kMostBytes, 'a') + "\n");
    reader.feed(std::string(remote::MessageReader::kMostBytes + 1, 'b') + "\nnext\n");
    const std::vector<std::string> got = Messages(reader);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].size(), remote::MessageReader::kMostBytes);
    EXPECT_EQ(got[1], "<too long>");
    EXPECT_EQ(got[2], "next");
}

TEST(MessageReader, BlockSaidLongerThanALineIsTooLong)
{
    remote::MessageReader reader;
    reader.feed(":SYST:SET #9999999999");
    reader.feed(std::string(remote::MessageReader::kMostBytes, '\n'));
    reader.feed("*OPC?\n");
    const std::vector<std::string> got = Messages(reader);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "<too long>");
    EXPECT_EQ(got.back(), "*OPC?");
}

// A message read: each command as "HEADER?" with its arguments "kind:text", or the error's code.
std::string Read(std::string_view message)
{
    const remote::ParsedMessage parsed = remote::ParseMessage(message);
    std::string out;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal added in front of a string.
    for (const remote::Unit& u : parsed.units) {
        if (!out.empty())
            out.append(" | ");
        out.append(u.common ? "*" : u.rooted ? ":" : "").append(u.header).append(u.query ? "?" : "");
        for (const remote::Argument& a : u.arguments)
            out.append(" ").append(1, "NWSB"[static_cast<int>(a.kind)]).append(":").append(a.text);
    }
    if (parsed.error)
        out.append(" ! ").append(std::to_string(static_cast<int>(parsed.error->code)));
    return out;
}

struct ParseCase {
    const char* name;
    std::string message;
    std::string read;
};
const ParseCase kParseCases[] = {
    {"Common", "*IDN?", "*IDN?"},
    {"RootedAndNot", ":TRIG:MODE AUTO;LEV 1.5", ":TRIG:MODE W:AUTO | LEV N:1.5"},
    {"Numbers", ":A 1,+2,-3.5,.5,6.,7E3,8e-2", ":A N:1 N:+2 N:-3.5 N:.5 N:6. N:7E3 N:8e-2"},
    {"StringsWithDoubledQuotes", ":A \"a\"\"b\",'c''d;e'", ":A S:a\"b S:c'd;e"},
    {"BlockWithSeparatorsInside", ":A #15;,\"#x;*B", ":A B:;,\"#x | *B"},
    {"EmptyBlock", ":A #10", ":A B:"},
    {"IndefiniteBlockToTheEnd", ":A #0a;b", ":A B:a;b"},
    {"SpacesAroundEverything", "  :A  1 ,  2  ;  :B?  ", ":A N:1 N:2 | :B?"},
    {"BlockShorterThanSaid", ":A #15ab", " ! -161"},
    {"BlockLengthCutShort", ":A #3", " ! -161"},
    {"HashWithoutDigits", ":A #H1F", " ! -161"},
    {"StringNotClosed", ":A \"abc", " ! -151"},
    {"NumberWithoutDigits", ":A +.", " ! -120"},
    {"ExponentTooLarge", ":A 1E999", " ! -120"},
    {"ExponentWithoutDigits", ":A 1E", " ! -120"},
    {"Suffix", ":A 5HZ", " ! -131"},
    {"NoHeader", "5", " ! -110"},
    {"EmptyNode", ":A::B", " ! -101"},
    {"HeaderEndingInColon", ":A: 1", " ! -101"},
    {"TwoArgumentsWithoutComma", ":A 1 2", " ! -103"},
    {"EmptyArgument", ":A 1,,2", " ! -102"},
    {"ArgumentWithoutSpace", ":A\"x\"", " ! -101"},
    {"EmptyCommandBetween", ":A;;:B", ":A ! -110"},
    {"ErrorKeepsTheCommandsBefore", ":A 1;:B 2V;:C 3", ":A N:1 ! -131"},
};

class Parse : public ::testing::TestWithParam<ParseCase> { };

TEST_P(Parse, ReadsAsExpected)
{
    EXPECT_EQ(Read(GetParam().message), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Table, Parse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct HeaderCase {
    const char* name;
    const char* pattern;
    const char* sent;
    bool matches;
};
const HeaderCase kHeaderCases[] = {
    {"ShortForms", ":TRIGger:LEVel", "TRIG:LEV", true},
    {"LongFormsInLowerCase", ":TRIGger:LEVel", "trigger:level", true},
    {"MixedForms", ":TRIGger:LEVel", "Trig:LEVEL", true},
    {"NeitherShortNorLong", ":TRIGger:LEVel", "TRIGG:LEV", false},
    {"ShorterThanTheShortForm", ":TRIGger:LEVel", "TRI:LEV", false},
    {"OneNodeMore", ":TRIGger:LEVel", "TRIG:LEV:COUN", false},
    {"OneNodeLess", ":TRIGger:LEVel", "TRIG", false},
    {"OptionalNodeLeftOut", ":SYSTem:ERRor[:NEXT]", "SYST:ERR", true},
    {"OptionalNodeGiven", ":SYSTem:ERRor[:NEXT]", "SYST:ERR:NEXT", true},
    {"OptionalNodeWrong", ":SYSTem:ERRor[:NEXT]", "SYST:ERR:COUN", false},
    {"Common", "*IDN", "idn", true},
    {"AllCapitalsHasOneForm", ":MEASure:VPP", "meas:vpp", true},
    {"DigitsInTheShortForm", ":MEASure:VPP", "meas:vp", false},
};

class Header : public ::testing::TestWithParam<HeaderCase> { };

TEST_P(Header, MatchesAsExpected)
{
    EXPECT_EQ(remote::HeaderMatches(GetParam().pattern, GetParam().sent), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Table, Header, ::testing::ValuesIn(kHeaderCases),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

} // namespace
