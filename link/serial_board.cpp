// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/serial_board.h"

#include "link/tr.h"
#include "values/record.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <thread>
#include <utility>

#include <unistd.h>

namespace boardlink {

std::string TimeOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

SerialBoard::~SerialBoard()
{
    CLOSECOM();
}

void SerialBoard::say(const std::string& line) const
{
    if (log_)
        log_(line);
}

void SerialBoard::setPortMap(PortMap map)
{
    for (auto it = status_.lastFailure.begin(); it != status_.lastFailure.end();)
        it = map.resolve(it->first).device != map_.resolve(it->first).device ? status_.lastFailure.erase(it)
                                                                             : std::next(it);
    map_ = std::move(map);
}

std::int16_t SerialBoard::OPENCOM(const std::string& text)
{
    CLOSECOM(); // one port at a time
    status_.lost.reset();
    const auto parsed = ParsePortSettings(text);
    if (!parsed)
        return fail(0, {}, Fill(Tr("boardlink", "the settings text \"%1\" does not parse"), {text}));
    const std::string path = map_.resolve(parsed->port).device;
    if (!SerialPort::runsAt(parsed->baud))
        return fail(
            parsed->port, path,
            Fill(Tr("boardlink", "the rate %1 is not one a serial port runs at"), {std::to_string(parsed->baud)}));

    const SerialPort::OpenResult opened = port_.open(path, *parsed);
    switch (opened.kind) {
    case SerialPort::OpenResult::Opened: break;
    case SerialPort::OpenResult::SettingsRefused:
        return fail(parsed->port, path,
                    Fill(Tr("boardlink", "the device does not take the settings (%1)"), {ErrorText(opened.error)}));
    default: return fail(parsed->port, path, OpenProblem(path, opened.error, root_));
    }
    settings_ = *parsed;
    settingsText_ = text;
    device_ = path;
    wireFree_ = Clock::now();
    status_.lastFailure.erase(parsed->port);
    status_.backAt.erase(parsed->port);
    starved_ = false;
    sendStalled_ = false;
    missed_ = false;
    buffer_.clear();
    next_ = 0;
    ledger_.reset();
    wroteSinceOpen_ = false;
    return 1;
}

// A failed open: kept for the port's state and the message's details, and one
// line for the log.
std::int16_t SerialBoard::fail(int port, const std::string& device, const std::string& why)
{
    const std::string name = port > 0 ? "COM" + std::to_string(port) : Tr("boardlink", "the port");
    std::string line = name + ": " + (device.empty() ? std::string() : device + ": ") + why;
    say(line);
    if (port > 0)
        status_.lastFailure[port] = why;
    status_.failures.push_back(std::move(line));
    return 0;
}

PortState SerialBoard::portState(int port) const
{
    const Mapping mapping = map_.resolve(port);
    PortState state;
    state.device = mapping.device;
    state.source = SourceText(mapping.source, port);
    state.open = port_.isOpen() && settings_.port == port;
    if (state.open) {
        state.device = device_;
        state.settings = settingsText_;
    }
    if (auto it = status_.lastFailure.find(port); it != status_.lastFailure.end() && !state.open)
        state.failure = it->second;
    if (status_.lost && status_.lost->port == port)
        state.lost = Fill(Tr("boardlink", "%1 went away at %2"), {status_.lost->device, status_.lost->when});
    if (auto it = status_.backAt.find(port); it != status_.backAt.end() && state.open)
        state.back = it->second;
    return state;
}

std::vector<std::string> SerialBoard::takeOpenFailures()
{
    return std::exchange(status_.failures, {});
}

void SerialBoard::CLOSECOM()
{
    if (!port_.isOpen()) {
        status_.lost.reset();
        return;
    }
    flush();
    // The board gets what is still queued, unless it stopped reading: then
    // what is left goes, so that the close never waits on it.
    const auto bound = port_.byteTime() * static_cast<long>(port_.outputQueued()) + kCloseSlack;
    if (!port_.drain(bound))
        port_.discardOutput();
    release();
    status_.lost.reset();
}

void SerialBoard::lose()
{
    if (!port_.isOpen())
        return;
    status_.lost = Lost{settings_.port, device_, StableName(device_, root_), settingsText_, TimeOfDay()};
    say("COM" + std::to_string(settings_.port) + ": " +
        Fill(Tr("boardlink", "%1 went away at %2"), {device_, status_.lost->when}));
    release();
}

void SerialBoard::release()
{
    port_.close();
    buffer_.clear();
    next_ = 0;
    out_.clear();
}

bool SerialBoard::reopen()
{
    if (!status_.lost || port_.isOpen())
        return false;
    const Lost& lost = *status_.lost;
    // The same device: by its stable name when it has one, so that another
    // adapter that took over the ttyUSB number is not taken for it.
    const std::string path = lost.stableName.empty() ? lost.device : lost.stableName;
    if (::access(path.c_str(), F_OK) != 0)
        return false;
    const auto parsed = ParsePortSettings(lost.settingsText);
    if (!parsed || !port_.open(path, *parsed))
        return false;
    settings_ = *parsed;
    settingsText_ = lost.settingsText;
    device_ = lost.device;
    const std::string when = TimeOfDay();
    status_.backAt[settings_.port] = Fill(Tr("boardlink", "back at %1"), {when});
    say("COM" + std::to_string(settings_.port) + ": " +
        Fill(Tr("boardlink", "%1 back at %2, opened again (%3)"), {device_, when, settingsText_}));
    status_.lost.reset();
    starved_ = sendStalled_ = false;
    missed_ = true; // whatever the board was doing, start from a quiet line
    buffer_.clear();
    next_ = 0;
    ledger_.reset();
    wroteSinceOpen_ = false;
    return true;
}

void SerialBoard::TIMEINIT()
{
    flush();
    streaming_ = false;
    starved_ = false;
    const bool unasked = next_ < buffer_.size() || port_.inputWaiting() > 0;
    buffer_.clear();
    next_ = 0;
    if (port_.isOpen() && (missed_ || unasked || !ledger_.inStep() || ledger_.owed() > 0))
        quietLine();
    missed_ = false;
    dropInput(); // a late answer of the last cycle must not shift this one
    ledger_.startCycle();
    reads_ = 0;
    heard_ = false;
}

// Read and dropped rather than flushed, so that what the board owes stays counted.
void SerialBoard::dropInput()
{
    std::vector<std::uint8_t> dropped;
    while (port_.isOpen()) {
        dropped.clear();
        const SerialPort::Io r = port_.read(dropped, 4096, SerialPort::Duration::zero());
        if (r == SerialPort::Io::Gone)
            lose();
        if (r != SerialPort::Io::Done)
            return;
        ledger_.took(dropped.size(), Clock::now());
    }
}

// Requests sent while the board stalled wait in the queues and are answered
// once it runs again, one whole answer each, back to back. None of that may
// become this cycle's frame: what the board has not taken within its wire time
// is dropped, and what it still sends is read and dropped until the line has
// been quiet for kQuietGap (longer while a board that sends owes an answer). Bytes written a moment ago first get
// kHandOver (or their wire time, if less) to reach the board: a pseudo-terminal says it queues nothing, and a flush at
// once would drop what its other side was about to take (the 34/27 of the cycle just ended, back to back).
void SerialBoard::quietLine()
{
    // Bytes another program (or this one, before a close) left on their way to
    // the board are theirs: only what was written since the open is dropped.
    if (wroteSinceOpen_) {
        std::this_thread::sleep_until(std::min(wireFree_, Clock::now() + kHandOver));
        const auto queued = port_.byteTime() * static_cast<long>(port_.outputQueued());
        port_.drain(queued + kCloseSlack);
        port_.discardOutput();
        wireFree_ = Clock::now();
    }
    const auto end = Clock::now() + kQuietBound;
    std::vector<std::uint8_t> dropped;
    bool heard = heard_;
    for (;;) {
        const auto left = end - Clock::now();
        if (left <= SerialPort::Duration::zero())
            return;
        // A board that sends and still owes an answer may be silent while it
        // takes the 1,024 bytes sent after that request, then send it.
        const auto gap = heard && ledger_.owed() > 0 ? kQuietGap + port_.byteTime() * (2 * values::kEntries)
                                                     : SerialPort::Duration(kQuietGap);
        dropped.clear();
        const SerialPort::Io r = port_.read(dropped, 4096, std::min<SerialPort::Duration>(gap, left));
        if (r == SerialPort::Io::Timeout)
            return;
        if (r == SerialPort::Io::Gone) {
            lose();
            return;
        }
        heard = true;
        ledger_.took(dropped.size(), Clock::now());
    }
}

void SerialBoard::SENDBYTE(std::int16_t value)
{
    if (!port_.isOpen())
        return;
    starved_ = false;
    // Kept back and written in one call before anything that waits or reads, or
    // when the caller is done (flush): a thousand one-byte writes cost the
    // program and the board a wake-up each.
    out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    if (out_.size() >= kSendBatch)
        flush();
}

void SerialBoard::flush()
{
    if (out_.empty() || !port_.isOpen()) {
        out_.clear();
        return;
    }
    if (ledger_.makesRequest(out_))
        ledger_.requestGoes(next_ < buffer_.size() || port_.inputWaiting() > 0);
    // A full queue is waited on once; after that, bytes are dropped at once
    // until it takes one again or the board sends: a board that stopped reading
    // then costs one time-out, not one per byte.
    std::size_t written = 0;
    const SerialPort::Io r =
        port_.write(out_.data(), out_.size(), sendStalled_ ? SerialPort::Duration::zero() : kReadTimeout, written);
    // Those bytes are on the wire for their frame times from now, or from when
    // the bytes before them are through: an answer cannot start sooner. A queue
    // that stayed full says the board is not reading: no pace to count on then.
    const Clock::time_point now = Clock::now();
    wireFree_ =
        r == SerialPort::Io::Timeout ? now : std::max(wireFree_, now) + port_.byteTime() * static_cast<long>(written);
    ledger_.wrote({out_.data(), written}, wireFree_);
    wroteSinceOpen_ = wroteSinceOpen_ || written > 0;
    out_.clear();
    if (r == SerialPort::Io::Gone)
        lose();
    else
        sendStalled_ = r == SerialPort::Io::Timeout;
}

void SerialBoard::DELAY(double milliseconds)
{
    flush();
    if (!port_.isOpen() || !(milliseconds > 0))
        return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(milliseconds, 60000.0)));
}

// Reads what the device has into the buffer, waiting up to `timeout` for the
// first byte. False when nothing came.
bool SerialBoard::fill(SerialPort::Duration timeout)
{
    buffer_.clear();
    next_ = 0;
    // In the middle of an answer the next bytes are due on the wire's
    // schedule: sleep for a FIFO's worth of them, not for the first one, and
    // not for more than the answer has still to come.
    const int left = values::kSamples - reads_; // the byte asked for now included
    const std::size_t want = left > 0 ? std::min(kGatherBytes, static_cast<std::size_t>(left)) : kGatherBytes;
    if (streaming_ && timeout > SerialPort::Duration::zero())
        std::this_thread::sleep_for(port_.byteTime() * static_cast<long>(want));
    const SerialPort::Io r = port_.read(buffer_, 4096, timeout);
    streaming_ = false;
    if (r == SerialPort::Io::Gone)
        lose(); // a pulled adapter or a closed pseudo-terminal
    if (r != SerialPort::Io::Done)
        return false;
    const Clock::time_point in = Clock::now();
    heard_ = true;
    sendStalled_ = false; // the board is alive again
    // Bytes trickle in at the wire rate. Rather than wake up for each one, let
    // a few more arrive, as a UART's receive FIFO does: this costs at most a
    // few byte times once per answer and saves hundreds of wake-ups per cycle.
    if (buffer_.size() < want) {
        std::this_thread::sleep_for(port_.byteTime() * static_cast<long>(want - buffer_.size()));
        port_.read(buffer_, 4096, SerialPort::Duration::zero());
        // An error or a hang-up shows again at the next read, once these bytes are used.
    }
    streaming_ = buffer_.size() >= kGatherBytes;
    lastIn_ = Clock::now();
    ledger_.took(buffer_.size(), in);
    return true;
}

std::int16_t SerialBoard::READBYTE()
{
    const std::int16_t value = nextByte();
    if (++reads_ == values::kSamples)
        endOfAnswer(value);
    return value;
}

// The answer's 513 bytes are in. They come back to back, so one more within a
// few byte times of the last belongs to another answer. Until an answer has
// shown that the board owed nothing when the port opened, these may have been
// another program's answer, held back by a board that paused: this cycle's
// own follows it, so the line must then stay quiet for kQuietGap after them.
void SerialBoard::endOfAnswer(std::int16_t last)
{
    if (last >= 0 && next_ == buffer_.size() && port_.isOpen()) {
        const auto look = lastIn_ + port_.byteTime() * kLookBeyond;
        std::this_thread::sleep_until(look);
        const auto quiet = ledger_.known() ? SerialPort::Duration::zero()
                                           : std::max<SerialPort::Duration>(look + kQuietGap - Clock::now(), {});
        const std::size_t had = buffer_.size();
        const SerialPort::Io r = port_.read(buffer_, 4096, quiet);
        if (r == SerialPort::Io::Gone) {
            lose();
            return;
        }
        ledger_.took(buffer_.size() - had, Clock::now());
    }
    if (next_ < buffer_.size())
        ledger_.more();
    ledger_.answered(!missed_, port_.byteTime() + kAnswerLatency);
}

std::int16_t SerialBoard::nextByte()
{
    if (next_ < buffer_.size())
        return buffer_[next_++];
    if (!out_.empty())
        flush();
    // The time-out runs from when what was sent is through the wire: a request
    // queued behind a cycle's 1,024 bytes leaves the board that much later.
    // Not when the queue stayed full (the board is not reading), and never
    // more than a second (3,500 bytes: a cycle sends 1,026).
    const auto queued = sendStalled_
        ? SerialPort::Duration::zero()
        : std::clamp<SerialPort::Duration>(wireFree_ - Clock::now(), SerialPort::Duration::zero(), kWireWaitBound);
    if (!port_.isOpen() || !fill(starved_ ? SerialPort::Duration::zero() : kReadTimeout + queued)) {
        starved_ = port_.isOpen();
        missed_ = true;
        return -1;
    }
    starved_ = false;
    return buffer_[next_++];
}

} // namespace boardlink
