#pragma once

#include "link/board.h"
#include "link/devices.h"
#include "link/port_settings.h"

#include <chrono>
#include <map>
#include <cstdint>
#include <vector>

namespace boardlink {

// The board link on a real serial device (POSIX termios; pseudo-terminals too).
//
// - OPENCOM opens the device for exclusive use with exactly the settings of
//   its text; a text that does not parse, a missing device or a device that
//   another program holds gives 0.
// - READBYTE waits up to 100 ms for a byte, else gives -1; after such a time-out
//   further reads give -1 at once until a byte arrives or a byte is sent, so a
//   silent board costs one time-out per cycle, not 513.
// - SENDBYTE hands its byte to the device without waiting for it to drain. Bytes
//   are written together before anything that waits or reads, and at flush().
//   When the output queue stays full for 100 ms (a board that stopped reading),
//   bytes are dropped at once until it takes one again or the board sends.
// - TIMEINIT restarts the time base and drops bytes left from an earlier cycle.
// - DELAY waits its argument in milliseconds.
// - With no port open, or once the device has gone away, every routine returns
//   at once (READBYTE -1); a later OPENCOM can open the device again.
class SerialBoard : public Board {
public:
    static constexpr int kReadTimeoutMs = 100;
    static constexpr std::size_t kGatherBytes = 16; // bytes let in together when they trickle (4.6 ms at 38400 baud)
    static constexpr std::size_t kSendBatch = 4096; // bytes kept back at most before they are written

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

    // Where each COMn leads (the command line and the stored choices; the
    // environment and the default are read when a port opens).
    void setPortMap(PortMap map) { map_ = std::move(map); }
    const PortMap& portMap() const { return map_; }

    bool isOpen() const { return fd_ >= 0; }
    // Settings of the open port (meaningful while isOpen()).
    const PortSettings& settings() const { return settings_; }

private:
    void lose(); // the device went away: forget it without waiting on it
    void release(); // gives the device back for anyone's next open
    std::int16_t fail(int port, const std::string& device, const std::string& why);
    bool fill(int timeoutMs);
    void gatherMore();

    int fd_ = -1;
    PortSettings settings_;
    std::string settingsText_;
    std::string device_;
    PortMap map_;
    std::map<int, std::string> lastFailure_; // by port
    std::vector<std::string> failures_;
    bool starved_ = false;
    bool sendStalled_ = false;
    bool streaming_ = false; // the last read took a FIFO's worth: more is on its way
    std::vector<std::uint8_t> out_;
    std::vector<std::uint8_t> buffer_;
    std::size_t next_ = 0;
    std::chrono::steady_clock::time_point timeBase_ = std::chrono::steady_clock::now();
};

} // namespace boardlink
