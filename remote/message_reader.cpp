// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/message_reader.h"

namespace remote {

void MessageReader::feed(std::string_view bytes)
{
    if (state_ == State::Dropping) {
        // Only the end of the line too long matters; the rest is kept from there on.
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos)
            return;
        state_ = State::Plain;
        bytes.remove_prefix(end + 1);
    }
    buffer_.append(bytes);
}

void MessageReader::startBlockLength(char digits)
{
    if (digits == '0') { // an indefinite block ends with the message
        state_ = State::Plain;
        return;
    }
    digitsLeft_ = digits - '0';
    length_ = 0;
    state_ = State::BlockLength;
}

bool MessageReader::step(char c)
{
    switch (state_) {
    case State::Plain:
        if (c == '\n')
            return true;
        if (c == '"' || c == '\'') {
            quote_ = c;
            state_ = State::Quoted;
        } else if (c == '#') {
            state_ = State::BlockDigits;
        }
        return false;
    case State::Quoted:
        if (c == '\n') {
            state_ = State::Plain;
            return true;
        }
        if (c == quote_)
            state_ = State::Plain; // a doubled quote opens the string again at once
        return false;
    case State::BlockDigits:
        if (c >= '0' && c <= '9')
            startBlockLength(c);
        else
            state_ = State::Plain; // not a block: the parser says what it is
        return state_ == State::Plain && c == '\n';
    case State::BlockLength:
        if (c < '0' || c > '9') {
            state_ = State::Plain; // a header cut short: the parser refuses it
            return c == '\n';
        }
        length_ = length_ * 10 + static_cast<std::size_t>(c - '0');
        if (length_ > kMostBytes)
            length_ = kMostBytes + 1; // past what fits on a line either way: no overflow
        if (--digitsLeft_ == 0)
            state_ = length_ > 0 ? State::BlockBytes : State::Plain;
        return false;
    case State::BlockBytes:
        if (--length_ == 0)
            state_ = State::Plain;
        return false;
    case State::Dropping: return false;
    }
    return false;
}

std::optional<Message> MessageReader::next()
{
    while (scanned_ < buffer_.size()) {
        if (step(buffer_[scanned_])) {
            Message message{buffer_.substr(0, scanned_)};
            buffer_.erase(0, scanned_ + 1);
            scanned_ = 0;
            return message;
        }
        if (++scanned_ > kMostBytes) {
            const std::size_t end = buffer_.find('\n', scanned_);
            state_ = end == std::string::npos ? State::Dropping : State::Plain;
            buffer_.erase(0, end == std::string::npos ? buffer_.size() : end + 1);
            scanned_ = 0;
            return Message{{}, true};
        }
    }
    return std::nullopt;
}

} // namespace remote
