// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/errors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

// One argument of a command, by its kind of program data.
struct Argument {
    enum class Kind { Number, Word, String, Block };
    Kind kind = Kind::Word;
    std::string text; // the number or word as sent, a string's characters (quotes undoubled), a block's bytes
    double number = 0; // a Number's value
};

// One command of a message: `:TRIG:LEV 1.5` or `*IDN?`.
struct Unit {
    std::string header; // as sent, without its leading ':' and its '?'
    bool common = false; // *IDN, *RST...: outside the tree of headers
    bool rooted = false; // began with ':': from the root, not from the header before it
    bool query = false;
    std::vector<Argument> arguments;
};

struct ParseError {
    Code code = Code::SyntaxError;
    std::string detail;
};

// A message's commands, split at the ';' between them; the commands before
// one that does not parse, and why it does not (the rest of the message is
// not read: the standard's way, so that nothing runs on a misread line).
struct ParsedMessage {
    std::vector<Unit> units;
    std::optional<ParseError> error;
};
ParsedMessage ParseMessage(std::string_view message);

// Whether a header's node as sent is a pattern's node ("TRIGger"): its short
// form (the capitals, "TRIG") or its whole, in any case.
bool MnemonicMatches(std::string_view pattern, std::string_view sent);
// Whether a whole header as sent ("TRIG:LEV", no leading ':') is a pattern
// (":TRIGger:LEVel", "*IDN", ":SYSTem:ERRor[:NEXT]": a node in brackets may be left out).
bool HeaderMatches(std::string_view pattern, std::string_view sent);

} // namespace remote
