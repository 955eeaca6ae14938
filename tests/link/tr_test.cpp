// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/devices.h"
#include "link/tr.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using boardlink::Fill;

TEST(Texts, FillPutsEachValueWhereItsNumberIs)
{
    struct Row {
        const char* what;
        std::string text;
        std::vector<std::string> values;
        std::string filled;
    } rows[] = {
        {"in order", "%1 went away at %2", {"/dev/ttyUSB0", "12:03:07"}, "/dev/ttyUSB0 went away at 12:03:07"},
        {"moved by a translation", "в %2 пропал %1", {"/dev/ttyUSB0", "12:03:07"}, "в 12:03:07 пропал /dev/ttyUSB0"},
        {"twice", "group '%1' (usermod -aG %1)", {"dialout"}, "group 'dialout' (usermod -aG dialout)"},
        {"a value holding a mark stays", "%1 and %2", {"50%2", "b"}, "50%2 and b"},
        {"no such value", "%1 of %3, 100%", {"a"}, "a of %3, 100%"},
    };
    for (const Row& row : rows) {
        std::string filled;
        switch (row.values.size()) {
        case 1: filled = Fill(row.text, {row.values[0]}); break;
        case 2: filled = Fill(row.text, {row.values[0], row.values[1]}); break;
        }
        EXPECT_EQ(filled, row.filled) << row.what;
    }
}

// The system's own words, whatever form of strerror_r the C library has.
TEST(Texts, ErrorTextIsTheSystemsWordsForTheNumber)
{
    struct Row {
        const char* what;
        int error;
        std::string says;
    } rows[] = {
        {"absent", ENOENT, "No such file or directory"},  {"refused", EACCES, "Permission denied"},
        {"held", EBUSY, "Device or resource busy"},       {"not a terminal", ENOTTY, "Inappropriate ioctl for device"},
        {"no such number", 12345, "Unknown error 12345"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(boardlink::ErrorText(row.error), row.says) << row.what;
}

TEST(Texts, ATranslatorGetsTheWholeTextBeforeTheValues)
{
    std::vector<std::string> asked;
    boardlink::SetTranslator([&](const char* context, const char* text) {
        asked.push_back(std::string(context) + "|" + text);
        return std::string("<") + text + ">";
    });
    EXPECT_EQ(boardlink::NotADevice("/nonexistent/tty"),
              "</nonexistent/tty does not exist (No such file or directory)>");
    boardlink::SetTranslator({});
    EXPECT_EQ(asked, std::vector<std::string>{"boardlink|%1 does not exist (%2)"});
    EXPECT_EQ(boardlink::NotADevice("tty"), "a device is a whole path from /, such as /dev/ttyUSB0");
}

} // namespace
