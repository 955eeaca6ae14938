// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/errors.h"

#include <algorithm>
#include <iterator>

namespace remote {

namespace {

struct Entry {
    Code code;
    std::string_view text;
};
constexpr Entry kTexts[] = {
    {Code::NoError, "No error"},
    {Code::CommandError, "Command error"},
    {Code::InvalidCharacter, "Invalid character"},
    {Code::SyntaxError, "Syntax error"},
    {Code::InvalidSeparator, "Invalid separator"},
    {Code::DataTypeError, "Data type error"},
    {Code::ParameterNotAllowed, "Parameter not allowed"},
    {Code::MissingParameter, "Missing parameter"},
    {Code::CommandHeaderError, "Command header error"},
    {Code::UndefinedHeader, "Undefined header"},
    {Code::NumericDataError, "Numeric data error"},
    {Code::InvalidSuffix, "Invalid suffix"},
    {Code::CharacterDataError, "Character data error"},
    {Code::InvalidStringData, "Invalid string data"},
    {Code::InvalidBlockData, "Invalid block data"},
    {Code::ExecutionError, "Execution error"},
    {Code::SettingsConflict, "Settings conflict"},
    {Code::DataOutOfRange, "Data out of range"},
    {Code::TooMuchData, "Too much data"},
    {Code::IllegalParameterValue, "Illegal parameter value"},
    {Code::DataCorruptOrStale, "Data corrupt or stale"},
    {Code::FileNameError, "File name error"},
    {Code::SystemError, "System error"},
    {Code::QueueOverflow, "Queue overflow"},
    {Code::QueryError, "Query error"},
};

// A detail goes inside the entry's quotes: a quote there is doubled, and a
// control character (which could end the answer's line) is left out.
std::string Quoted(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            continue;
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

} // namespace

std::string_view ErrorText(Code code)
{
    const auto entry =
        std::find_if(std::begin(kTexts), std::end(kTexts), [code](const Entry& e) { return e.code == code; });
    return entry != std::end(kTexts) ? entry->text : "Command error";
}

int EventBitOf(Code code)
{
    const int number = -static_cast<int>(code);
    if (number >= 100 && number < 200)
        return kCommandError;
    if (number >= 200 && number < 300)
        return kExecutionError;
    if (number >= 300 && number < 400)
        return kDeviceError;
    if (number >= 400 && number < 500)
        return kQueryError;
    return 0;
}

std::string ErrorEntry(Code code, std::string_view detail)
{
    std::string entry = std::to_string(static_cast<int>(code)) + ",\"" + std::string(ErrorText(code));
    if (!detail.empty())
        entry.append(";").append(Quoted(detail)); // not ";" + ...: GCC 12 at -O3 warns falsely (-Wrestrict)
    return entry + "\"";
}

void ErrorQueue::push(Code code, std::string_view detail)
{
    events_ |= EventBitOf(code);
    if (entries_.size() >= kMostEntries)
        return;
    if (entries_.size() + 1 == kMostEntries)
        entries_.push_back(ErrorEntry(Code::QueueOverflow));
    else
        entries_.push_back(ErrorEntry(code, detail));
}

std::string ErrorQueue::pop()
{
    if (entries_.empty())
        return ErrorEntry(Code::NoError);
    std::string entry = std::move(entries_.front());
    entries_.pop_front();
    return entry;
}

int ErrorQueue::takeEvents()
{
    const int events = events_;
    events_ = 0;
    return events;
}

} // namespace remote
