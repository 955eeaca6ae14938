// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/conversation.h"

namespace remote {

Conversation::Conversation(Instrument& instrument)
    : instrument_(instrument)
{
}

void Conversation::feed(std::string_view bytes)
{
    reader_.feed(bytes);
    run();
}

void Conversation::resume()
{
    noteCompletion();
    if (waiting_ && !instrument_.operationPending()) {
        waiting_ = false;
        if (runUnits())
            endMessage();
        run();
    }
}

std::string Conversation::takeAnswers()
{
    std::string answers;
    answers.swap(answers_);
    return answers;
}

void Conversation::run()
{
    while (!waiting_) {
        std::optional<Message> message = reader_.next();
        if (!message)
            return;
        if (message->tooLong) {
            client_.errors.push(Code::TooMuchData, "a line is at most 64 KiB");
            continue;
        }
        message_ = ParseMessage(message->text);
        next_ = 0;
        path_.clear();
        if (runUnits())
            endMessage();
    }
}

bool Conversation::runUnits()
{
    while (next_ < message_.units.size()) {
        if (answer_.size() > kMostAnswerBytes) {
            client_.errors.push(Code::TooMuchData, "the answers to one line pass 512 KiB");
            next_ = message_.units.size();
            message_.error.reset();
            return true;
        }
        const Unit& unit = message_.units[next_++];
        runUnit(unit);
        if (waiting_)
            return false;
    }
    if (message_.error)
        client_.errors.push(message_.error->code, message_.error->detail);
    return true;
}

void Conversation::runUnit(const Unit& unit)
{
    const std::string header = unit.common || unit.rooted || path_.empty() ? unit.header : path_ + ":" + unit.header;
    if (!unit.common) {
        const std::size_t last = header.rfind(':');
        path_ = last == std::string::npos ? std::string() : header.substr(0, last);
    }
    const Command* command = FindCommand(header, unit.common, unit.query);
    if (!command)
        return client_.errors.push(Code::UndefinedHeader, (unit.common ? "*" : ":") + header + (unit.query ? "?" : ""));
    Context context{instrument_, client_, unit.arguments, {}};
    if (unit.arguments.size() < command->arguments) {
        client_.errors.push(Code::MissingParameter);
    } else if (unit.arguments.size() > command->arguments) {
        client_.errors.push(Code::ParameterNotAllowed);
    } else {
        command->run(context);
        noteCompletion();
        waiting_ = context.wait && instrument_.operationPending();
    }
    // A query it has always answers, if only with nothing, so that a client never waits for an answer that is not
    // coming.
    if (unit.query) {
        if (answered_)
            answer_ += ';';
        answer_ += context.answer;
        answered_ = true;
    }
}

void Conversation::noteCompletion()
{
    if (client_.opcWhenDone && !instrument_.operationPending()) {
        client_.opcWhenDone = false;
        client_.errors.setEvent(kOperationComplete);
    }
}

void Conversation::endMessage()
{
    if (!answer_.empty() || answered_) {
        answers_ += answer_;
        answers_ += '\n';
    }
    answer_.clear();
    answered_ = false;
}

} // namespace remote
