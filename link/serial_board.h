// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/answer_ledger.h"
#include "link/board.h"
#include "link/devices.h"
#include "link/port_settings.h"
#include "link/port_status.h"
#include "link/serial_port.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace boardlink {

// The six routines on a real serial device, with the policies that keep a
// cycle bounded and its frame true, and the port's status that the routines
// leave behind:
//
// - OPENCOM opens the device for exclusive use with exactly the settings of
//   its text; a text that does not parse, a missing device or a device that
//   another program holds gives 0.
// - READBYTE waits up to 100 ms for a byte (counted from when the bytes sent so
//   far are through the wire), else gives -1; after such a time-out
//   further reads give -1 at once until a byte arrives or a byte is sent, so a
//   silent board costs one time-out per cycle, not 513.
// - SENDBYTE hands its byte to the device without waiting for it to drain. Bytes
//   are written together before anything that waits or reads, and at flush().
//   When the output queue stays full for 100 ms (a board that stopped reading),
//   bytes are dropped at once until it takes one again or the board sends.
// - TIMEINIT restarts the time base and drops bytes left from an earlier cycle.
//   After a cycle that missed samples, or when bytes came that no cycle asked
//   for, it first waits for the line to go quiet (requests queued while the
//   board stalled are answered late, and those answers must not become this
//   cycle's frame). So does a cycle whose answer was out of step, or while an
//   answer is owed, and the first cycle after an open or a reopen: the board
//   may still owe another program an answer.
// - DELAY waits its argument in milliseconds.
// - CLOSECOM lets the board have the bytes still queued (bounded by their wire
//   time and 50 ms) before it drops what is left and closes.
// - With no port open, or once the device has gone away, every routine returns
//   at once (READBYTE -1); a later OPENCOM, or reopen(), opens it again.
//
// As its PortStatus:
// - portState() and takeOpenFailures(): where each port leads, why its last
//   open failed, when its device went away and when it came back.
// - answerInStep(): whether the cycle's answer was its own alone, as its
//   AnswerLedger saw the bytes both ways; after the 513th byte the link looks
//   kLookBeyond byte times for more. What the board owed when the port opened
//   is not known: until an answer has come whole and alone, with the line
//   quiet for kQuietGap after it, no answer counts as in step (the first
//   answer of an idle board is that one).
// - lost() and reopen(): the open device went away, and the same device opened
//   again with the same settings once it is back.
class SerialBoard : public Board, public PortStatus {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kReadTimeout = std::chrono::milliseconds(100);
    // Bytes let in together while an answer trickles in (37 ms at 38400 8N2):
    // a quarter of an answer a wake-up, not one in 32. Never more than the
    // answer still owes, so its last byte is read as soon as it is in.
    static constexpr std::size_t kGatherBytes = 128;
    static constexpr std::size_t kSendBatch = 4096; // bytes kept back at most before they are written
    static constexpr auto kWireWaitBound = std::chrono::seconds(1); // READBYTE's wait for sent bytes at most
    static constexpr auto kCloseSlack = std::chrono::milliseconds(50); // over the queue's wire time at close
    static constexpr auto kHandOver = std::chrono::milliseconds(20); // for bytes just written, before a quiet line
    // The line counts as quiet after this long without a byte: more than a USB
    // adapter's latency timer (16 ms) and a busy machine's scheduling gaps.
    static constexpr auto kQuietGap = std::chrono::milliseconds(40);
    // At most this long to wait for quiet: the answers to the requests the
    // queues can hold (4 KiB: four cycles' worth) take 1.5 s at 38400 8N2.
    static constexpr auto kQuietBound = std::chrono::milliseconds(2000);
    // After an answer's 513th byte, this many byte times from when it was read
    // to see whether more come: its bytes come back to back, so a 514th would
    // be in one byte time after it at the latest. (Every cycle pays this.)
    static constexpr int kLookBeyond = 2;
    // An answer's first byte comes in time up to this long after its own
    // byte time: a USB adapter's latency timer (16 ms) and a busy machine's wake-up.
    static constexpr auto kAnswerLatency = std::chrono::milliseconds(20);

    SerialBoard() = default;
    ~SerialBoard() override;
    SerialBoard(const SerialBoard&) = delete;
    SerialBoard& operator=(const SerialBoard&) = delete;

    std::int16_t OPENCOM(const std::string& settings) override;
    void CLOSECOM() override;
    void TIMEINIT() override;
    void SENDBYTE(std::int16_t value) override;
    void DELAY(double milliseconds) override;
    std::int16_t READBYTE() override;
    void flush() override;

    PortState portState(int port) const override;
    std::vector<std::string> takeOpenFailures() override;
    bool answerInStep() const override { return ledger_.inStep(); }
    bool lost() const override { return status_.lost.has_value(); }
    bool reopen() override;

    // Where each COMn leads (the command line and the stored choices; the
    // environment and the default are read when a port opens).
    // A port that now leads elsewhere forgets why its last open failed.
    void setPortMap(PortMap map);
    const PortMap& portMap() const { return map_; }
    // Where the board's lines for a person go (a failed open, a device gone or
    // back); the program sends them to standard error. None by default.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    // Where serial devices are looked for ("" is this machine's /).
    void setDeviceRoot(std::string root) { root_ = std::move(root); }

    bool isOpen() const { return port_.isOpen(); }
    // Settings of the open port (meaningful while isOpen()).
    const PortSettings& settings() const { return settings_; }

private:
    struct Lost {
        int port;
        std::string device; // as opened
        std::string stableName; // its /dev/serial/by-id name, when it has one
        std::string settingsText;
        std::string when;
    };

    // What the routines leave behind for the port's status: portState(),
    // takeOpenFailures(), lost() and reopen() go by it, between cycles; no
    // policy does. (answerInStep() is the ledger's, which the policies use too.)
    struct Status {
        std::map<int, std::string> lastFailure; // by port
        std::map<int, std::string> backAt; // by port: when a lost device was opened again
        std::vector<std::string> failures; // the failed opens in words, until taken
        std::optional<Lost> lost;
    };

    void lose(); // the device went away: forget it without waiting on it
    void release();
    void quietLine();
    std::int16_t fail(int port, const std::string& device, const std::string& why);
    void say(const std::string& line) const;
    bool fill(SerialPort::Duration timeout);
    std::int16_t nextByte();
    void dropInput();
    void endOfAnswer(std::int16_t last);

    SerialPort port_;
    PortSettings settings_;
    std::string settingsText_;
    std::string device_;
    PortMap map_;
    std::string root_;
    std::function<void(const std::string&)> log_;

    // The policies' flags: each shapes only the routines that follow.
    bool starved_ = false; // a read timed out: the next ones do not wait
    bool sendStalled_ = false; // the output queue stayed full: the next writes do not wait
    bool streaming_ = false; // the last read took a FIFO's worth: more is on its way
    bool missed_ = false; // a read of this cycle came back empty
    bool wroteSinceOpen_ = false; // bytes were written since the port was (re)opened

    // The bytes both ways.
    std::vector<std::uint8_t> out_;
    std::vector<std::uint8_t> buffer_;
    std::size_t next_ = 0;
    Clock::time_point wireFree_ = Clock::now(); // when the bytes written so far are through the wire
    AnswerLedger ledger_;
    int reads_ = 0; // READBYTE calls since TIMEINIT
    Clock::time_point lastIn_; // when the last bytes were read
    bool heard_ = false; // bytes came in this cycle

    Status status_;
};

// "12:03:07": the local time of day, for what the program tells a person.
std::string TimeOfDay();

} // namespace boardlink
