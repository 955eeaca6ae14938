// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Each command against an instrument that logs what it is told: what it
// answers, what it queues, and which calls reach the instrument.

#include "remote/conversation.h"
#include "tests/remote/conversation_helpers.h"
#include "tests/support/fake_instrument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

struct Case {
    const char* name;
    void (*prepare)(FakeInstrument&);
    std::string sent;
    std::string answers;
    std::vector<std::string> errors;
    Log log;
};

void Nothing(FakeInstrument&)
{
}
void HalfCountVolts(FakeInstrument& f)
{
    f.calibration_ = {0.5, -10, "V"};
}

analysis::Measurements Square()
{
    analysis::Measurements m;
    m.valid = true;
    m.counted = 513;
    m.min = 10;
    m.max = 200;
    m.mean = 100;
    m.peakToPeak = 190;
    m.period = 10;
    m.periods = 50;
    m.dutyCycle = 0.25;
    return m;
}
void Measured(FakeInstrument& f)
{
    f.measurements_ = Square();
    f.rate_ = 1000;
}

const std::string kTrigger = "setTrigger mode=0 edge=0 level=128 position=";

const Case kCases[] = {
    {"Identify", Nothing, "*IDN?\n", "Korvane,Korvane Scope,/dev/ttyUSB0,0.1\n", {}, {}},
    {"LongAndShortFormsInAnyCase",
     Nothing,
     ":TRIGger:POSition 100;:trig:pos?;:Trig:Position?\n",
     "100;100\n",
     {},
     {kTrigger + "100"}},
    {"AHeaderWithoutColonGoesOnFromTheOneBefore",
     Nothing,
     ":TRIG:MODE NORM;EDGE FALL;POS 10;MODE?;EDGE?\n",
     "NORM;FALL\n",
     {},
     {"setTrigger mode=2 edge=0 level=128 position=128", "setTrigger mode=2 edge=1 level=128 position=128",
      "setTrigger mode=2 edge=1 level=128 position=10"}},
    {"CommonCommandsLeaveThePathAlone",
     Nothing,
     ":TRIG:MODE AUTO;*IDN?;POS 3\n",
     "Korvane,Korvane Scope,/dev/ttyUSB0,0.1\n",
     {},
     {"setTrigger mode=1 edge=0 level=128 position=128", "setTrigger mode=1 edge=0 level=128 position=3"}},
    {"LevelInTheUnitIsTheNearestCount",
     HalfCountVolts,
     ":TRIG:LEV 2.6;LEV?;LEV:COUN?\n",
     "2.5;25\n",
     {},
     {"setTrigger mode=0 edge=0 level=25 position=128"}},
    {"LevelInCounts",
     HalfCountVolts,
     ":TRIG:LEV:COUN 40;:TRIG:LEV?\n",
     "10.0\n",
     {},
     {"setTrigger mode=0 edge=0 level=40 position=128"}},
    {"LevelPastTheCounts",
     Nothing,
     ":TRIG:LEV:COUN 300\n",
     "",
     {"-222,\"Data out of range;level must be from 0 to 255, not 300\""},
     {}},
    {"LevelInTheUnitPastTheCounts",
     HalfCountVolts,
     ":TRIG:LEV 200\n",
     "",
     {"-222,\"Data out of range;the level lies from -10 to 117.5 V\""},
     {}},
    {"PositionPastTheFrame",
     Nothing,
     ":TRIG:POS 513\n",
     "",
     {"-222,\"Data out of range;position must be from 0 to 512, not 513\""},
     {}},
    {"WholeNumbersAreRounded", Nothing, ":TRIG:POS 99.6\n", "", {}, {kTrigger + "100"}},
    {"Average", Nothing, ":ACQ:AVER 16;AVER?\n", "16\n", {}, {"setAverage 16"}},
    {"AveragePastItsMost",
     Nothing,
     ":ACQ:AVER 1000\n",
     "",
     {"-222,\"Data out of range;average must be from 0 to 256, not 1000\""},
     {}},
    {"Calibration",
     Nothing,
     ":CAL:GAIN 0.02;OFFS -2.5;UNIT \"mV\"\n",
     "",
     {},
     {"setCalibration gain=0.02 offset=0 unit=counts", "setCalibration gain=0.02 offset=-2.5 unit=counts",
      "setCalibration gain=0.02 offset=-2.5 unit=mV"}},
    {"CalibrationRead", HalfCountVolts, ":CAL:GAIN?;OFFS?;UNIT?\n", "0.5;-10;\"V\"\n", {}, {}},
    {"GainOfNothing",
     Nothing,
     ":CAL:GAIN 0\n",
     "",
     {"-222,\"Data out of range;gain must be at least 1e-12 either side of 0, not 0\""},
     {}},
    {"UnitWithATab",
     Nothing,
     ":CAL:UNIT \"a\tb\"\n",
     "",
     {"-222,\"Data out of range;unit takes 1 to 16 characters, none of them a tab or another control character\""},
     {}},
    {"Rate", Nothing, ":TIM:RATE 1E6;RATE?\n", "1e+06\n", {}, {"setRateHz 1e+06"}},
    {"SpectrumSettings",
     Nothing,
     ":FFT:WIND HAMM;SCAL LIN;DCR OFF;WIND?;SCAL?;DCR?\n",
     "HAMM;LIN;0\n",
     {},
     {"setSpectrumSettings window=2 decibels=1 removeDc=1", "setSpectrumSettings window=2 decibels=0 removeDc=1",
      "setSpectrumSettings window=2 decibels=0 removeDc=0"}},
    {"Acquisition", Nothing, ":RUN;:STOP;:SING;:DIG\n", "", {}, {"run", "stop", "single", "digitize"}},
    {"FramesAndTriggerState",
     [](FakeInstrument& f) { f.frames_ = 42, f.status_ = "Waiting \"Arm\""; },
     ":ACQ:COUN?;:TRIG:STAT?\n",
     "42;\"Waiting \"\"Arm\"\"\"\n",
     {},
     {}},
    {"UndefinedHeader",
     Nothing,
     ":TRIG:BANANA 5;:RUN?\n",
     "",
     {"-113,\"Undefined header;:TRIG:BANANA\"", "-113,\"Undefined header;:RUN?\""},
     {}},
    {"WordNotAmongTheChoices",
     Nothing,
     ":TRIG:MODE BANANA\n",
     "",
     {"-224,\"Illegal parameter value;one of OFF|AUTO|NORMal|SINGle\""},
     {}},
    {"MissingParameter", Nothing, ":TRIG:MODE\n", "", {"-109,\"Missing parameter\""}, {}},
    {"ParameterNotAllowed", Nothing, ":TRIG:MODE AUTO,NORM\n", "", {"-108,\"Parameter not allowed\""}, {}},
    {"StringForANumber", Nothing, ":TRIG:POS \"5\"\n", "", {"-104,\"Data type error;a number is wanted\""}, {}},
    {"NumberWithAUnit", Nothing, ":TRIG:POS 5V\n", "", {"-131,\"Invalid suffix;numbers take no units here\""}, {}},
    {"ACommandThatDoesNotParseEndsItsLine",
     Nothing,
     ":TRIG:POS 5;:TRIG:POS 5V;:TRIG:POS 6\n:TRIG:POS 7\n",
     "",
     {"-131,\"Invalid suffix;numbers take no units here\""},
     {kTrigger + "5", kTrigger + "7"}},
    {"ArgumentsWithoutASeparator", Nothing, ":TRIG:MODE AUTO NORM\n", "", {"-103,\"Invalid separator\""}, {}},
    {"Reset",
     Nothing,
     ":WAV:FORM ASC;*RST;:WAV:FORM?\n",
     "BYTE\n",
     {},
     {"stop", "applySetup", "selectHistoryFrame newest"}},
    {"ClearEmptiesTheQueue", Nothing, ":BAD\n*CLS;:SYST:ERR?\n", "0,\"No error\"\n", {}, {}},
    {"ErrorsTakenOldestFirst",
     Nothing,
     ":BAD\n:TRIG:POS 600\n:SYST:ERR?;ERR?;ERR:NEXT?;:SYST:ERR:COUN?\n",
     "-113,\"Undefined header;:BAD\";-222,\"Data out of range;position must be from 0 to 512, not 600\";0,\"No "
     "error\";0\n",
     {},
     {}},
    {"EventRegisterReadAndCleared",
     Nothing,
     ":BAD\n:TRIG:POS 600\n*ESR?\n*ESR?\n",
     "48\n0\n",
     {"-113,\"Undefined header;:BAD\"", "-222,\"Data out of range;position must be from 0 to 512, not 600\""},
     {}},
    {"Recording", Nothing, ":REC:STAR \"run.csv\";:REC:STOP\n", "", {}, {"startRecording run.csv", "stopRecording"}},
    {"RecordingRefused",
     [](FakeInstrument& f) { f.recordingRefusal_ = "no such folder"; },
     ":REC:STAR 'x/run.csv'\n",
     "",
     {"-257,\"File name error;no such folder\""},
     {"startRecording x/run.csv"}},
    {"RecordingNamedByAWord",
     Nothing,
     ":REC:STAR run\n",
     "",
     {"-104,\"Data type error;the file's name is a string in quotes\""},
     {}},
    {"History",
     [](FakeInstrument& f) { f.history_ = 5; },
     ":HIST:COUN?;FRAM 2;FRAM?;FRAM 0;FRAM?\n",
     "5;2;0\n",
     {},
     {"selectHistoryFrame 1", "selectHistoryFrame newest"}},
    {"HistoryFramePastTheLast",
     [](FakeInstrument& f) { f.history_ = 5; },
     ":HIST:FRAM 6\n",
     "",
     {"-222,\"Data out of range;from 0 (the newest as it comes) to 5\""},
     {}},
    {"Measurements",
     Measured,
     ":MEAS:FREQ?;PER?;VPP?;VMAX?;VMIN?;VAV?;DUTY?;:CAL:GAIN -1;:MEAS:VMAX?;VMIN?;VPP?\n",
     "100;0.01;190;200;10;100;25;-10;-200;190\n",
     {},
     {"setCalibration gain=-1 offset=0 unit=counts"}},
    {"MeasurementWithoutAFrame",
     Nothing,
     ":MEAS:VPP?\n",
     "9.91E+37\n",
     {"-230,\"Data corrupt or stale;no frame yet\""},
     {}},
    {"MeasurementOfAFrameWithMissingSamples",
     [](FakeInstrument& f) { f.measurements_ = Square(), f.measurements_->valid = false; },
     ":MEAS:VPP?\n",
     "9.91E+37\n",
     {"-230,\"Data corrupt or stale;the frame has missing or suspect samples\""},
     {}},
    {"FrequencyWithoutAPeriod",
     [](FakeInstrument& f) { f.measurements_ = Square(), f.measurements_->period.reset(); },
     ":MEAS:FREQ?;VPP?\n",
     "9.91E+37;190\n",
     {"-200,\"Execution error;no frequency in this frame\""},
     {}},
    {"Statistics",
     [](FakeInstrument& f) { f.statistics_ = remote::Statistics{1, 0.5, 2, 0.125, 10, 12}; },
     ":MEAS:STAT? FREQ\n",
     "1,0.5,2,0.125,10,12\n",
     {},
     {}},
    {"StatisticsOfOneFrame",
     [](FakeInstrument& f) { f.statistics_ = remote::Statistics{3, 3, 3, std::nullopt, 1, 1}; },
     ":MEAS:STAT? VMAX\n",
     "3,3,3,9.91E+37,1,1\n",
     {},
     {}},
    {"StatisticsOfNoWholeFrame",
     [](FakeInstrument& f) { f.statistics_ = remote::Statistics{0, 0, 0, std::nullopt, 0, 4}; },
     ":MEAS:STAT? PER\n",
     "9.91E+37,9.91E+37,9.91E+37,9.91E+37,0,4\n",
     {"-230,\"Data corrupt or stale;no period measured since the statistics were reset\""},
     {}},
    {"StatisticsReset",
     Nothing,
     ":MEASure:STATistics:RESet;:meas:stat:res\n",
     "",
     {},
     {"resetStatistics", "resetStatistics"}},
    {"StatisticsNotKept",
     Nothing,
     ":MEAS:STAT? VPP\n",
     "9.91E+37\n",
     {"-221,\"Settings conflict;no statistics kept\""},
     {}},
    {"SpectrumWithoutAFrame",
     Nothing,
     ":FFT:DATA?;*OPC?\n",
     ";1\n",
     {"-230,\"Data corrupt or stale;no spectrum yet\""},
     {}},
    {"SpectrumLevels",
     [](FakeInstrument& f) {
         f.spectrum_ = analysis::FrameSpectrum{{-140, -3.5, 0}, {}};
     },
     ":FFT:DATA?\n",
     "-140,-3.5,0\n",
     {},
     {}},
    {"QueryWithAnArgumentItDoesNotTake", Nothing, "*IDN? 1\n", "\n", {"-108,\"Parameter not allowed\""}, {}},
    {"EmptyLinesAreNoCommands", Nothing, "\n  \r\n*OPC?\r\n", "1\n", {}, {}},
};

class Commands : public ::testing::TestWithParam<Case> { };

TEST_P(Commands, AnswerQueueAndCalls)
{
    const Case& c = GetParam();
    FakeInstrument instrument;
    c.prepare(instrument);
    remote::Conversation conversation(instrument);
    EXPECT_EQ(Exchange(conversation, c.sent), c.answers);
    EXPECT_EQ(Errors(conversation), c.errors);
    EXPECT_EQ(instrument.log_, c.log);
}

INSTANTIATE_TEST_SUITE_P(Table, Commands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Commands, StatisticsAskedForTheReadingNamed)
{
    FakeInstrument instrument;
    remote::Conversation conversation(instrument);
    Exchange(conversation, ":MEAS:STAT? DUTYCYCLE\n");
    EXPECT_EQ(instrument.statisticsAsked_, "duty cycle");
}

TEST(Commands, FullQueueKeepsTheFirstAndSaysItOverflowed)
{
    FakeInstrument instrument;
    remote::Conversation conversation(instrument);
    for (int i = 0; i < 20; ++i)
        conversation.feed(":BAD" + std::to_string(i) + "\n");
    const std::vector<std::string> errors = Errors(conversation);
    ASSERT_EQ(errors.size(), remote::ErrorQueue::kMostEntries);
    EXPECT_EQ(errors.front(), "-113,\"Undefined header;:BAD0\"");
    EXPECT_EQ(errors[errors.size() - 2], "-113,\"Undefined header;:BAD14\"");
    EXPECT_EQ(errors.back(), "-350,\"Queue overflow\"");
    EXPECT_EQ(Exchange(conversation, ":SYST:ERR?\n"), "-113,\"Undefined header;:BAD0\"\n");
}

TEST(Commands, SetupReadAsABlockAndPutInForceWhole)
{
    FakeInstrument instrument;
    instrument.setup_.trigger.mode = analysis::TriggerMode::Normal;
    instrument.setup_.calibration = {0.02, -2.5, "V"};
    remote::Conversation conversation(instrument);
    const std::string text = analysis::SetupText(instrument.setup_);
    EXPECT_EQ(Exchange(conversation, ":SYST:SET?\n"), remote::Block(text) + "\n");

    analysis::Setup other;
    other.rateHz = 48000;
    other.average = 8;
    const std::string otherText = analysis::SetupText(other);
    ASSERT_NE(otherText.find('\n'), std::string::npos); // a block's newlines do not end its line
    EXPECT_EQ(Exchange(conversation, ":SYST:SET " + remote::Block(otherText) + ";:SYST:ERR?\n"), "0,\"No error\"\n");
    EXPECT_EQ(instrument.setup_, other);
    EXPECT_EQ(instrument.log_, Log{"applySetup"});
}

TEST(Commands, SetupThatDoesNotReadIsRefusedWithItsLine)
{
    FakeInstrument instrument;
    remote::Conversation conversation(instrument);
    Exchange(conversation, ":SYST:SET #224[trigger]\nmode=sideways\n\n");
    EXPECT_EQ(
        Errors(conversation),
        std::vector<std::string>{
            "-224,\"Illegal parameter value;setup:2: mode takes one of off, auto, normal, single, not 'sideways'\""});
    EXPECT_TRUE(instrument.log_.empty());
}

TEST(Commands, BlockLongerThanItsHeaderSaysIsRefusedAndTheConnectionGoesOn)
{
    FakeInstrument instrument;
    remote::Conversation conversation(instrument);
    EXPECT_EQ(Exchange(conversation, ":SYST:SET #13abcdef\n*OPC?\n"), "1\n");
    EXPECT_EQ(Errors(conversation),
              std::vector<std::string>{"-161,\"Invalid block data;the block is longer than its header says\""});
    EXPECT_TRUE(instrument.log_.empty());
}

TEST(Commands, LineTooLongIsDroppedToItsEndAndTheNextRuns)
{
    FakeInstrument instrument;
    remote::Conversation conversation(instrument);
    conversation.feed(":TRIG:POS 1;" + std::string(remote::MessageReader::kMostBytes, ' '));
    conversation.feed(std::string(100000, 'x'));
    EXPECT_EQ(Exchange(conversation, "yyy\n*OPC?\n"), "1\n");
    EXPECT_EQ(Errors(conversation), std::vector<std::string>{"-223,\"Too much data;a line is at most 64 KiB\""});
    EXPECT_TRUE(instrument.log_.empty());
}

// A client whose commands wait on a :DIGitize's frame.
class Operation : public ::testing::Test {
protected:
    // The frame is in, and the conversation is told.
    void endOperation()
    {
        instrument_.pending_ = false;
        conversation_.resume();
    }
    FakeInstrument instrument_;
    remote::Conversation conversation_{instrument_};
};

TEST_F(Operation, OperationCompleteWaitsForTheFrameAndHoldsWhatFollows)
{
    EXPECT_EQ(Exchange(conversation_, ":DIG;*OPC?;:ACQ:COUN?\n:ACQ:COUN?\n"), "");
    EXPECT_TRUE(conversation_.waiting());
    conversation_.resume(); // still pending: nothing changes
    EXPECT_EQ(conversation_.takeAnswers(), "");
    instrument_.frames_ = 1;
    endOperation();
    EXPECT_FALSE(conversation_.waiting());
    EXPECT_EQ(conversation_.takeAnswers(), "1;1\n1\n");
}

TEST_F(Operation, DigitizeAmongTheCommandsHeldWaitsAgain)
{
    conversation_.feed(":DIG;*OPC?;:DIG;*OPC?\n*IDN?\n");
    endOperation();
    EXPECT_TRUE(conversation_.waiting()); // the second :DIGitize's frame
    EXPECT_EQ(conversation_.takeAnswers(), "");
    endOperation();
    EXPECT_EQ(conversation_.takeAnswers(), "1;1\nKorvane,Korvane Scope,/dev/ttyUSB0,0.1\n");
    EXPECT_EQ(instrument_.log_, (Log{"digitize", "digitize"}));
}

TEST_F(Operation, WaitHoldsTheNextCommandsWithoutAnAnswer)
{
    conversation_.feed(":DIG;*WAI;:RUN\n");
    EXPECT_EQ(instrument_.log_, Log{"digitize"});
    endOperation();
    EXPECT_EQ(instrument_.log_, (Log{"digitize", "run"}));
    EXPECT_EQ(conversation_.takeAnswers(), "");
}

TEST_F(Operation, OperationCompleteBitOnceTheFrameIsIn)
{
    EXPECT_EQ(Exchange(conversation_, ":DIG;*OPC\n*ESR?\n"), "0\n");
    endOperation();
    EXPECT_EQ(Exchange(conversation_, "*ESR?\n"), "1\n");
    EXPECT_EQ(Exchange(conversation_, "*OPC;*ESR?\n"), "1\n"); // nothing pending: at once
}

TEST(Commands, AnswersToOneLineStopPastTheirMost)
{
    FakeInstrument instrument;
    instrument.frame_ = FakeInstrument::MakeFrame(std::vector<std::int16_t>(513, 255));
    remote::Conversation conversation(instrument);
    std::string line = ":WAV:FORM ASC";
    for (int i = 0; i < 500; ++i) // 2 KiB each
        line += ";:WAV:DATA?";
    const std::string answers = Exchange(conversation, line + "\n");
    EXPECT_GT(answers.size(), remote::Conversation::kMostAnswerBytes);
    EXPECT_LT(answers.size(), remote::Conversation::kMostAnswerBytes + 4096);
    EXPECT_EQ(answers.back(), '\n');
    EXPECT_EQ(Errors(conversation),
              std::vector<std::string>{"-223,\"Too much data;the answers to one line pass 512 KiB\""});
}

} // namespace
