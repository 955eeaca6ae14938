// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/setup.h"
#include "remote/encoding.h"
#include "remote/errors.h"
#include "remote/instrument.h"
#include "remote/parser.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

// What a client's commands keep between them: its own error queue and event
// register, its waveform format, and whether it waits on an operation.
// Another client's errors are never in its queue.
struct ClientState {
    ErrorQueue errors;
    WaveFormat format = WaveFormat::Byte;
    bool opcWhenDone = false; // *OPC: the event register's bit once no operation is pending
};

// What a command runs with: the instrument, the client's state, its
// arguments, and the answer it gives (empty for none).
struct Context {
    Instrument& instrument;
    ClientState& client;
    const std::vector<Argument>& arguments;
    std::string answer;
    bool wait = false; // the client's next commands wait until no operation is pending

    void fail(Code code, std::string_view detail = {}) { client.errors.push(code, detail); }
    // Argument i as a number, a whole number (rounded, as the standard has
    // it), a string or a word; none, with the error queued, when it is not one.
    std::optional<double> number(std::size_t i = 0);
    std::optional<long> whole(std::size_t i = 0);
    std::optional<std::string> text(std::size_t i = 0);
    // A word among choices, by their mnemonics ("NORMal"); its index.
    std::optional<std::size_t> choice(std::span<const char* const> mnemonics, std::size_t i = 0);
    // ON, OFF, 1 or 0.
    std::optional<bool> boolean(std::size_t i = 0);
    // A setup's key, taken as a setup file takes its value, into `setup`: its
    // range and checks are the file's. Whether it was taken; -222 with the reason else.
    bool take(analysis::Setup& setup, std::string_view section, std::string_view key, const std::string& value);
};

// A mnemonic's short form, as answers give a choice: "NORM" for "NORMal".
std::string ShortForm(std::string_view mnemonic);

// One command: its header (":TRIGger:LEVel", "*IDN"), whether it is the
// query form, how many arguments it takes, and what it does.
struct Command {
    const char* header;
    bool query;
    std::size_t arguments;
    void (*run)(Context& context);
};

// The commands, each group in the file of its own.
std::span<const Command> SystemCommands();
std::span<const Command> SettingsCommands();
std::span<const Command> DataCommands();

// The command a unit names (its header resolved from the root), if any.
const Command* FindCommand(std::string_view header, bool common, bool query);

} // namespace remote
