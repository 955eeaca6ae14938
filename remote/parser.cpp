// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/parser.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace remote {

namespace {

bool Letter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool Digit(char c)
{
    return c >= '0' && c <= '9';
}
// What the standard takes for white space: every control character and the space, but the line's end.
bool Space(char c)
{
    return static_cast<unsigned char>(c) <= 0x20 && c != '\n';
}

class Reader {
public:
    explicit Reader(std::string_view text)
        : text_(text)
    {
    }
    ParsedMessage message();

private:
    bool atEnd() const { return at_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    void skipSpace()
    {
        while (!atEnd() && Space(text_[at_]))
            ++at_;
    }
    std::optional<ParseError> unit(Unit& unit);
    std::optional<ParseError> header(Unit& unit);
    std::optional<ParseError> argument(Argument& argument);
    std::optional<ParseError> number(Argument& argument);
    std::optional<ParseError> quoted(Argument& argument);
    std::optional<ParseError> block(Argument& argument);

    std::string_view text_;
    std::size_t at_ = 0;
};

ParsedMessage Reader::message()
{
    ParsedMessage parsed;
    while (true) {
        skipSpace();
        if (atEnd() && parsed.units.empty())
            return parsed; // an empty line is no command
        Unit u;
        if (auto error = unit(u)) {
            parsed.error = std::move(error);
            return parsed;
        }
        parsed.units.push_back(std::move(u));
        if (atEnd())
            return parsed;
        ++at_; // the ';'
    }
}

std::optional<ParseError> Reader::unit(Unit& u)
{
    if (auto error = header(u))
        return error;
    const bool spaced = Space(peek());
    skipSpace();
    if (atEnd() || peek() == ';')
        return std::nullopt;
    if (!spaced)
        return ParseError{Code::InvalidCharacter, "in the header"};
    while (true) {
        Argument a;
        if (auto error = argument(a))
            return error;
        u.arguments.push_back(std::move(a));
        skipSpace();
        if (atEnd() || peek() == ';')
            return std::nullopt;
        if (peek() != ',') {
            if (u.arguments.back().kind == Argument::Kind::Block)
                return ParseError{Code::InvalidBlockData, "the block is longer than its header says"};
            return ParseError{Code::InvalidSeparator, {}};
        }
        ++at_;
        skipSpace();
    }
}

std::optional<ParseError> Reader::header(Unit& u)
{
    const std::size_t start = at_;
    if (peek() == '*') {
        u.common = true;
        ++at_;
    } else if (peek() == ':') {
        u.rooted = true;
        ++at_;
    }
    const std::size_t nodes = at_;
    while (!atEnd()) {
        if (!Letter(peek()))
            return ParseError{at_ == start ? Code::CommandHeaderError : Code::InvalidCharacter, "in the header"};
        while (!atEnd() && (Letter(peek()) || Digit(peek()) || peek() == '_'))
            ++at_;
        if (u.common || peek() != ':')
            break;
        ++at_;
    }
    if (at_ == nodes)
        return ParseError{Code::CommandHeaderError, "no header"};
    u.header = std::string(text_.substr(nodes, at_ - nodes));
    if (peek() == '?') {
        u.query = true;
        ++at_;
    }
    if (!atEnd() && !Space(peek()) && peek() != ';')
        return ParseError{Code::InvalidCharacter, "in the header"};
    return std::nullopt;
}

std::optional<ParseError> Reader::argument(Argument& a)
{
    const char c = peek();
    if (c == '"' || c == '\'')
        return quoted(a);
    if (c == '#')
        return block(a);
    if (Digit(c) || c == '+' || c == '-' || c == '.')
        return number(a);
    if (!Letter(c))
        return ParseError{c == ',' ? Code::SyntaxError : Code::InvalidCharacter, "in the arguments"};
    const std::size_t start = at_;
    while (!atEnd() && (Letter(peek()) || Digit(peek()) || peek() == '_'))
        ++at_;
    a.kind = Argument::Kind::Word;
    a.text = std::string(text_.substr(start, at_ - start));
    return std::nullopt;
}

std::optional<ParseError> Reader::number(Argument& a)
{
    const std::size_t start = at_;
    if (peek() == '+' || peek() == '-')
        ++at_;
    std::size_t digits = 0;
    for (; Digit(peek()); ++at_)
        ++digits;
    if (peek() == '.')
        for (++at_; Digit(peek()); ++at_)
            ++digits;
    if (digits == 0)
        return ParseError{Code::NumericDataError, "no digits"};
    if (peek() == 'e' || peek() == 'E') {
        ++at_;
        if (peek() == '+' || peek() == '-')
            ++at_;
        if (!Digit(peek()))
            return ParseError{Code::NumericDataError, "no exponent"};
        while (Digit(peek()))
            ++at_;
    }
    if (Letter(peek()))
        return ParseError{Code::InvalidSuffix, "numbers take no units here"};
    a.kind = Argument::Kind::Number;
    a.text = std::string(text_.substr(start, at_ - start));
    std::string_view value = a.text;
    if (value.front() == '+')
        value.remove_prefix(1);
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), a.number);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(a.number))
        return ParseError{Code::NumericDataError, "out of range"};
    return std::nullopt;
}

std::optional<ParseError> Reader::quoted(Argument& a)
{
    const char quote = text_[at_++];
    a.kind = Argument::Kind::String;
    while (!atEnd()) {
        const char c = text_[at_++];
        if (c != quote) {
            a.text += c;
        } else if (peek() == quote) {
            a.text += quote;
            ++at_;
        } else {
            return std::nullopt;
        }
    }
    return ParseError{Code::InvalidStringData, "no closing quote"};
}

std::optional<ParseError> Reader::block(Argument& a)
{
    a.kind = Argument::Kind::Block;
    ++at_;
    if (!Digit(peek()))
        return ParseError{Code::InvalidBlockData, "# takes the count of the length's digits"};
    const int digits = text_[at_++] - '0';
    if (digits == 0) { // indefinite: to the message's end
        a.text = std::string(text_.substr(at_));
        at_ = text_.size();
        return std::nullopt;
    }
    std::size_t length = 0;
    for (int i = 0; i < digits; ++i, ++at_) {
        if (!Digit(peek()))
            return ParseError{Code::InvalidBlockData, "the length has fewer digits than said"};
        length = length * 10 + static_cast<std::size_t>(peek() - '0');
        if (length > text_.size())
            return ParseError{Code::InvalidBlockData, "the block is shorter than its header says"};
    }
    if (text_.size() - at_ < length)
        return ParseError{Code::InvalidBlockData, "the block is shorter than its header says"};
    a.text = std::string(text_.substr(at_, length));
    at_ += length;
    return std::nullopt;
}

bool Equal(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The first node of a pattern ("[:NEXT]" or ":LEVel") and whether it may be left out.
struct Node {
    std::string_view name;
    bool optional = false;
    std::string_view rest;
};
Node FirstNode(std::string_view pattern)
{
    const bool optional = pattern.front() == '[';
    const std::size_t from = optional ? 2 : 1; // past "[:" or ":"
    const std::size_t end = pattern.find_first_of(":[]", from);
    const std::string_view name = pattern.substr(from, end == std::string_view::npos ? end : end - from);
    std::size_t next = from + name.size();
    if (optional && next < pattern.size() && pattern[next] == ']')
        ++next;
    return {name, optional, pattern.substr(next)};
}

bool NodesMatch(std::string_view pattern, std::string_view sent)
{
    if (pattern.empty())
        return sent.empty();
    const Node node = FirstNode(pattern);
    if (node.optional && NodesMatch(node.rest, sent))
        return true;
    if (sent.empty())
        return false;
    const std::size_t end = sent.find(':', 1); // sent starts at its node's ':'
    const std::string_view first = sent.substr(1, end == std::string_view::npos ? end : end - 1);
    const std::string_view rest = end == std::string_view::npos ? std::string_view{} : sent.substr(end);
    return MnemonicMatches(node.name, first) && NodesMatch(node.rest, rest);
}

} // namespace

ParsedMessage ParseMessage(std::string_view message)
{
    return Reader(message).message();
}

bool MnemonicMatches(std::string_view pattern, std::string_view sent)
{
    std::size_t capitals = 0;
    while (capitals < pattern.size() && !std::islower(static_cast<unsigned char>(pattern[capitals])))
        ++capitals;
    return Equal(pattern, sent) || Equal(pattern.substr(0, capitals), sent);
}

bool HeaderMatches(std::string_view pattern, std::string_view sent)
{
    if (pattern.front() == '*')
        return Equal(pattern.substr(1), sent);
    // Appended, not added to a literal in front: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    return NodesMatch(pattern, std::string(":").append(sent));
}

} // namespace remote
