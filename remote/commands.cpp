// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/commands.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace remote {

std::optional<double> Context::number(std::size_t i)
{
    const Argument& a = arguments[i];
    if (a.kind != Argument::Kind::Number) {
        fail(Code::DataTypeError, "a number is wanted");
        return std::nullopt;
    }
    return a.number;
}

std::optional<long> Context::whole(std::size_t i)
{
    const std::optional<double> v = number(i);
    if (!v)
        return std::nullopt;
    const double rounded = std::round(*v);
    if (std::abs(rounded) > static_cast<double>(std::numeric_limits<int>::max())) {
        fail(Code::DataOutOfRange, "a whole number of at most 10 digits is wanted");
        return std::nullopt;
    }
    return static_cast<long>(rounded);
}

std::optional<std::string> Context::text(std::size_t i)
{
    const Argument& a = arguments[i];
    if (a.kind == Argument::Kind::Number) {
        fail(Code::DataTypeError, "a string is wanted");
        return std::nullopt;
    }
    return a.text;
}

std::optional<std::size_t> Context::choice(std::span<const char* const> mnemonics, std::size_t i)
{
    const Argument& a = arguments[i];
    if (a.kind == Argument::Kind::Word)
        for (std::size_t k = 0; k < mnemonics.size(); ++k)
            if (MnemonicMatches(mnemonics[k], a.text))
                return k;
    std::string list;
    for (const char* m : mnemonics) {
        if (!list.empty())
            list += '|'; // a character, as below: GCC 12 at -O3 warns falsely (-Wrestrict) on "|" + std::string
        list += m;
    }
    fail(a.kind == Argument::Kind::Word ? Code::IllegalParameterValue : Code::DataTypeError, "one of " + list);
    return std::nullopt;
}

std::optional<bool> Context::boolean(std::size_t i)
{
    const Argument& a = arguments[i];
    if (a.kind == Argument::Kind::Number && (a.number == 0 || a.number == 1))
        return a.number == 1;
    static const char* const kWords[] = {"OFF", "ON"};
    if (a.kind == Argument::Kind::Number) {
        fail(Code::IllegalParameterValue, "ON, OFF, 1 or 0");
        return std::nullopt;
    }
    const std::optional<std::size_t> k = choice(kWords, i);
    return k ? std::optional<bool>(*k == 1) : std::nullopt;
}

bool Context::take(analysis::Setup& setup, std::string_view section, std::string_view key, const std::string& value)
{
    const std::optional<std::string> problem = analysis::TakeSetupValue(setup, section, key, value);
    if (problem)
        fail(Code::DataOutOfRange, *problem);
    return !problem;
}

std::string ShortForm(std::string_view mnemonic)
{
    std::string out;
    for (const char c : mnemonic) {
        if (std::islower(static_cast<unsigned char>(c)))
            break;
        out += c;
    }
    return out;
}

const Command* FindCommand(std::string_view header, bool common, bool query)
{
    for (const auto& group : {SystemCommands(), SettingsCommands(), DataCommands()})
        for (const Command& c : group)
            if (c.query == query && (c.header[0] == '*') == common && HeaderMatches(c.header, header))
                return &c;
    return nullptr;
}

} // namespace remote
