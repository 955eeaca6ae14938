// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace remote {

// The standard error and event numbers this program reports; each has its standard text (ErrorText).
enum class Code {
    NoError = 0,
    CommandError = -100,
    InvalidCharacter = -101,
    SyntaxError = -102,
    InvalidSeparator = -103,
    DataTypeError = -104,
    ParameterNotAllowed = -108,
    MissingParameter = -109,
    CommandHeaderError = -110,
    UndefinedHeader = -113,
    NumericDataError = -120,
    InvalidSuffix = -131,
    CharacterDataError = -140,
    InvalidStringData = -151,
    InvalidBlockData = -161,
    ExecutionError = -200,
    SettingsConflict = -221,
    DataOutOfRange = -222,
    TooMuchData = -223,
    IllegalParameterValue = -224,
    DataCorruptOrStale = -230,
    FileNameError = -257,
    SystemError = -310,
    QueueOverflow = -350,
    QueryError = -400,
};

// "Undefined header" for -113: the texts the standard gives.
std::string_view ErrorText(Code code);

// The bits of the standard event status register (*ESR?).
enum EventBit : int {
    kOperationComplete = 1,
    kQueryError = 4,
    kDeviceError = 8,
    kExecutionError = 16,
    kCommandError = 32,
};
// The bit an error sets: its class by its number (-1xx command, -2xx execution, -3xx device, -4xx query).
int EventBitOf(Code code);

// One entry of the queue as :SYSTem:ERRor? says it: -113,"Undefined header"
// or, with what went wrong, -222,"Data out of range;gain must be ...".
std::string ErrorEntry(Code code, std::string_view detail = {});

// The error queue, oldest first, and the event register its errors set. Full,
// its last entry becomes "Queue overflow" and later errors are lost, as the
// standard has it: the first ones are the ones that explain the rest.
class ErrorQueue {
public:
    static constexpr std::size_t kMostEntries = 16;

    void push(Code code, std::string_view detail = {});
    // The oldest entry, taken off the queue; 0,"No error" when empty.
    std::string pop();
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // *ESR?: the register, read and cleared.
    int takeEvents();
    void setEvent(int bits) { events_ |= bits; }
    void clearEvents() { events_ = 0; }

private:
    std::deque<std::string> entries_;
    int events_ = 0;
};

} // namespace remote
