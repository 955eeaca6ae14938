// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A message as a watcher takes it: the topic (up to the first NUL) names a
// board's frame or status or neither, and the payload after it is a frame,
// skipped, or a status: refused when longer than a presence can be, else
// kept as that board's presence.

#include "fuzz/require.h"
#include "mqtt/frame_json.h"
#include "mqtt/subscriber.h"
#include "mqtt/url.h"
#include "mqtt/watched_boards.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const auto* const begin = reinterpret_cast<const char*>(data);
    const char* const end = begin + size;
    const char* const nul = std::find(begin, end, '\0');
    const std::string topic(begin, nul);
    const char* const payloadAt = nul == end ? end : nul + 1;
    const QByteArray payload = QByteArray::fromRawData(payloadAt, static_cast<qsizetype>(end - payloadAt));

    const mqtt::TopicOf of = mqtt::ReadTopic(topic);
    Require(!(of.frame && of.status), "a topic is a frame's or a status's, not both");
    if (!of.frame && !of.status) {
        Require(of.board.empty(), "a topic of neither names no board");
        return 0;
    }
    Require(!of.board.empty(), "a board's topic names the board");
    Require(of.board + (of.frame ? "/frame" : "/status") == topic, "the board is the topic without its last level");
    for (const std::string& filter : mqtt::Filters(of.board))
        Require(!filter.empty(), "a watcher subscribes to topics");
    mqtt::WatchedBoards boards(4);
    if (of.status) {
        if (payload.size() > mqtt::Subscriber::kLongestStatus)
            return 0;
        const std::string status = QString::fromUtf8(payload).toStdString();
        boards.takePresence(of.board, status);
        const mqtt::WatchedBoards::Board* board = boards.find(of.board);
        Require(board != nullptr && board->presence == status, "a board's presence is its last status");
        return 0;
    }
    if (const std::optional<values::Frame> frame = mqtt::ReadFrameJson(payload)) {
        Require(frame->missing >= 0 && frame->suspect >= 0, "a frame's counts are counts");
        Require(boards.takeFrame(of.board, *frame, mqtt::WatchedBoards::Clock::now()),
                "a board is new at its first frame");
        const mqtt::WatchedBoards::Board* board = boards.find(of.board);
        Require(board != nullptr && board->frames.size() == 1, "a board keeps the frame it sent");
    }
    return 0;
}
