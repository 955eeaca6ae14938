// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/commands.h"
#include "remote/instrument.h"
#include "remote/message_reader.h"
#include "remote/parser.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace remote {

// One client's conversation: the bytes it sends in, its answers out. Each
// message's answers are joined by ';' and end in '\n', as the standard has
// it. *OPC? and *WAI hold the client's later commands while an operation
// (a :DIGitize) is pending; resume() goes on once it may have ended.
class Conversation {
public:
    // The most one message's answers may come to: past it, the rest of its
    // commands are left undone (-223), so that a line of queries cannot make
    // the program hold more than this for a client, and a client that reads
    // them as they come stays well within what the server lets it leave unread.
    static constexpr std::size_t kMostAnswerBytes = 512 * 1024;

    explicit Conversation(Instrument& instrument);

    // Bytes as they came; every whole message among them runs, unless waiting.
    void feed(std::string_view bytes);
    // Goes on with the commands held, once no operation is pending.
    void resume();
    bool waiting() const { return waiting_; }
    // The answers so far, taken.
    std::string takeAnswers();
    // Whether answers wait to be taken.
    bool answered() const { return !answers_.empty(); }

    const ClientState& state() const { return client_; }

private:
    void run();
    // Runs the held commands from next_ on; false when one waits.
    bool runUnits();
    void runUnit(const Unit& unit);
    void endMessage();
    // *OPC's bit in the event register, once no operation is pending.
    void noteCompletion();

    Instrument& instrument_;
    MessageReader reader_;
    ClientState client_;
    ParsedMessage message_; // the message running
    std::size_t next_ = 0; // its next command
    bool waiting_ = false;
    std::string path_; // where a header without ':' starts: the nodes before the last of the one before
    std::string answer_; // the message's answers so far
    bool answered_ = false; // a query of the message has answered (if only with nothing)
    std::string answers_; // whole answers not yet taken
};

} // namespace remote
