// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A failing frame's command split into words, the names its files are saved
// under, and the limit a failure is said to be of.

#include "analysis/failure_choices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using Words = std::vector<std::string>;

TEST(SplitArguments, SplitsAsAShellSplitsWordsAndDoesNothingElse)
{
    const struct {
        const char* name;
        const char* text;
        Words words;
    } cases[] = {
        {"plain words", "notify-send  failed\tnow", {"notify-send", "failed", "now"}},
        {"spaces round them", "  \n prog \r\n", {"prog"}},
        {"single quotes keep a space", "prog 'a b'", {"prog", "a b"}},
        {"single quotes keep a backslash and a double quote", R"(prog 'a\"b\')", {"prog", R"(a\"b\)"}},
        {"double quotes keep a single quote", R"(prog "it's")", {"prog", "it's"}},
        {"double quotes escape only a quote and a backslash", R"(prog "a\"b\\c\d")", {"prog", R"(a"b\c\d)"}},
        {"a backslash outside quotes makes a space part of a word", R"(prog a\ b \x)", {"prog", "a b", "x"}},
        {"parts side by side are one word", R"(prog 'a'"b"c)", {"prog", "abc"}},
        {"empty quotes are an empty word", R"(prog '' "")", {"prog", "", ""}},
        {"what a shell would expand stays as typed",
         "prog $HOME ~ *.csv a|b c;d >out `x`",
         {"prog", "$HOME", "~", "*.csv", "a|b", "c;d", ">out", "`x`"}},
        {"UTF-8 passes through", "prog 'Сбой кадра'", {"prog", "Сбой кадра"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto split = analysis::SplitArguments(c.text);
        ASSERT_TRUE(std::holds_alternative<Words>(split)) << std::get<std::string>(split);
        EXPECT_EQ(std::get<Words>(split), c.words);
    }
}

TEST(SplitArguments, RefusesWhatCannotBeSplitSayingWhy)
{
    const struct {
        const char* name;
        const char* text;
        const char* why;
    } cases[] = {
        {"nothing", "", "no program named"},
        {"only spaces", " \t ", "no program named"},
        {"a single quote not closed", "prog 'a b", "a single quote not closed"},
        {"a double quote not closed", R"(prog "a\")", "a double quote not closed"},
        {"a backslash at the end", R"(prog a\)", "a backslash at the end of the command"},
        {"a quote not closed after a word", "prog a b'", "a single quote not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto split = analysis::SplitArguments(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(split));
        EXPECT_EQ(std::get<std::string>(split), c.why);
    }
}

// The local time to the second and the frame's number, so that a folder's
// files sort by when they failed; a copy's number when the name is taken.
TEST(FailedFrameName, IsTheLocalTimeAndTheFrameAndACopyNumberWhenTaken)
{
    const char* zone = std::getenv("TZ");
    const std::string kept = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2027-01-04 03:15:02.999 UTC.
    const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1799032502999LL));
    EXPECT_EQ(analysis::FailedFrameName(at, 1234, ".csv"), "fail-20270104-031502-frame-1234.csv");
    EXPECT_EQ(analysis::FailedFrameName(at, 1234, ".sr", 2), "fail-20270104-031502-frame-1234-2.sr");
    setenv("TZ", "IST-5:30", 1); // a POSIX zone: no time zone files needed
    tzset();
    EXPECT_EQ(analysis::FailedFrameName(at, 7, ".csv"), "fail-20270104-084502-frame-7.csv") << "local time";
    zone ? setenv("TZ", kept.c_str(), 1) : unsetenv("TZ");
    tzset();
}

TEST(FailedLimitName, IsTheQuantityAsSetupsNameItOrTheMask)
{
    analysis::Failure limit;
    limit.quantity = analysis::Quantity::DutyCycle;
    EXPECT_STREQ(analysis::FailedLimitName(limit), "duty cycle");
    EXPECT_STREQ(analysis::FailedLimitName(analysis::Failure{}), "mask");
}

} // namespace
