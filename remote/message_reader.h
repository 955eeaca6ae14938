// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace remote {

// One program message as a client sent it, without its '\n'; or, for a line
// past the longest taken, only that it was too long (its bytes are dropped up
// to its end).
struct Message {
    std::string text;
    bool tooLong = false;
};

// Whole messages out of the bytes a client sends, as they come. A message
// ends at a '\n' outside a definite-length block (#<n><length><bytes>): a
// block's bytes, '\n' among them, are counted, not read. A '\n' inside a
// quoted string ends the message too, so that a quote left open costs one
// line, not the client's next ones.
class MessageReader {
public:
    // The longest message taken: a setup fits in a block on one line.
    static constexpr std::size_t kMostBytes = 64 * 1024;

    void feed(std::string_view bytes);
    std::optional<Message> next();
    // The bytes held that are not yet a whole message.
    std::size_t held() const { return buffer_.size(); }

private:
    enum class State { Plain, Quoted, BlockDigits, BlockLength, BlockBytes, Dropping };
    bool step(char c); // true at the message's end
    void startBlockLength(char digits);

    std::string buffer_;
    std::size_t scanned_ = 0;
    State state_ = State::Plain;
    char quote_ = 0;
    int digitsLeft_ = 0;
    std::size_t length_ = 0; // the block's length as read so far, then its bytes still to come
};

} // namespace remote
