#include "link/serial_board.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace boardlink {
namespace {

bool speedFor(int baud, speed_t& out)
{
    static const struct {
        int baud;
        speed_t speed;
    } table[] = {
        {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},   {4800, B4800},
        {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600}, {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const auto& row : table)
        if (row.baud == baud) {
            out = row.speed;
            return true;
        }
    return false;
}

bool configure(int fd, const PortSettings& s)
{
    speed_t speed;
    if (!speedFor(s.baud, speed))
        return false;
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag |= s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
    if (s.parity != 'N')
        tio.c_cflag |= PARENB | (s.parity == 'O' ? PARODD : 0);
    if (s.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // VMIN 1 with O_NONBLOCK: "nothing yet" is EAGAIN, and a read of 0 means hung up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

bool hungUp(short revents)
{
    return (revents & (POLLHUP | POLLERR | POLLNVAL)) && !(revents & POLLIN);
}

} // namespace

SerialBoard::~SerialBoard()
{
    CLOSECOM();
}

std::int16_t SerialBoard::OPENCOM(const std::string& text)
{
    CLOSECOM(); // one port at a time
    const auto parsed = ParsePortSettings(text);
    if (!parsed)
        return fail(0, {}, "the settings text \"" + text + "\" does not parse");
    const Mapping mapping = map_.resolve(parsed->port);
    const std::string& path = mapping.device;
    speed_t unused;
    if (!speedFor(parsed->baud, unused))
        return fail(parsed->port, path, "the rate " + std::to_string(parsed->baud) + " is not one a serial port runs at");

    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(parsed->port, path, OpenProblem(path, errno));
    // Exclusive use: the lock keeps out every program that asks for one (root
    // included, whom TIOCEXCL lets through); TIOCEXCL keeps out plain opens.
    std::string problem;
    if (!isatty(fd))
        problem = OpenProblem(path, ENOTTY);
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        problem = OpenProblem(path, EBUSY);
    else if (!configure(fd, *parsed))
        problem = std::string("the device does not take the settings (") + std::strerror(errno) + ")";
    if (!problem.empty()) {
        ::close(fd);
        return fail(parsed->port, path, problem);
    }
    ioctl(fd, TIOCEXCL);
    tcflush(fd, TCIOFLUSH);

    fd_ = fd;
    settings_ = *parsed;
    settingsText_ = text;
    device_ = path;
    lastFailure_.erase(parsed->port);
    starved_ = false;
    sendStalled_ = false;
    buffer_.clear();
    next_ = 0;
    return 1;
}

// A failed open: kept for the port's state and the message's details, and one
// line on standard error.
std::int16_t SerialBoard::fail(int port, const std::string& device, const std::string& why)
{
    const std::string name = port > 0 ? "COM" + std::to_string(port) : std::string("the port");
    std::string line = name + ": " + (device.empty() ? std::string() : device + ": ") + why;
    std::fprintf(stderr, "korvane-scope: %s\n", line.c_str());
    if (port > 0)
        lastFailure_[port] = why;
    failures_.push_back(std::move(line));
    return 0;
}

Board::PortState SerialBoard::portState(int port) const
{
    const Mapping mapping = map_.resolve(port);
    PortState state;
    state.device = mapping.device;
    state.source = SourceText(mapping.source, port);
    state.open = fd_ >= 0 && settings_.port == port;
    if (state.open) {
        state.device = device_;
        state.settings = settingsText_;
    }
    if (auto it = lastFailure_.find(port); it != lastFailure_.end() && !state.open)
        state.failure = it->second;
    return state;
}

std::vector<std::string> SerialBoard::takeOpenFailures()
{
    return std::exchange(failures_, {});
}

void SerialBoard::CLOSECOM()
{
    if (fd_ < 0)
        return;
    flush();
    // Drop unsent output so that closing never waits on a board that stopped reading.
    tcflush(fd_, TCIOFLUSH);
    release();
}

void SerialBoard::lose()
{
    if (fd_ >= 0)
        release();
}

// The kernel keeps TIOCEXCL on the terminal for as long as anyone holds it (the
// simulator, a getty), and would then refuse this user's own next open with
// EBUSY: clear it before letting go. The flock goes with the descriptor.
void SerialBoard::release()
{
    ioctl(fd_, TIOCNXCL);
    ::close(fd_); // also releases the lock
    fd_ = -1;
    buffer_.clear();
    next_ = 0;
    out_.clear();
}

void SerialBoard::TIMEINIT()
{
    flush();
    streaming_ = false;
    timeBase_ = std::chrono::steady_clock::now();
    starved_ = false;
    buffer_.clear();
    next_ = 0;
    if (fd_ >= 0)
        tcflush(fd_, TCIFLUSH); // a late answer of the last cycle must not shift this one
}

void SerialBoard::SENDBYTE(std::int16_t value)
{
    if (fd_ < 0)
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
    std::size_t done = 0;
    while (fd_ >= 0 && done < out_.size()) {
        const ssize_t n = ::write(fd_, out_.data() + done, out_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            sendStalled_ = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            lose();
            return;
        }
        // The output queue is full. Wait for room once; after that, drop bytes at
        // once until the queue takes one again or the board sends: a board that
        // stopped reading then costs one time-out, not one per byte.
        if (sendStalled_)
            break;
        pollfd p{fd_, POLLOUT, 0};
        const int r = poll(&p, 1, kReadTimeoutMs);
        if (r > 0 && hungUp(p.revents)) {
            lose();
            return;
        }
        if (r <= 0)
            sendStalled_ = true;
    }
    out_.clear();
}

void SerialBoard::DELAY(double milliseconds)
{
    flush();
    if (fd_ < 0 || !(milliseconds > 0))
        return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(milliseconds, 60000.0)));
}

// Reads what the device has into the buffer, waiting up to timeoutMs for the
// first byte. False when nothing came.
bool SerialBoard::fill(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    buffer_.resize(4096);
    next_ = 0;
    // In the middle of an answer the next bytes are due on the wire's
    // schedule: sleep for a FIFO's worth of them, not for the first one.
    if (streaming_ && timeoutMs > 0) {
        const double byteSeconds = static_cast<double>(settings_.frameBits()) / settings_.baud;
        std::this_thread::sleep_for(std::chrono::duration<double>(byteSeconds * kGatherBytes));
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            sendStalled_ = false; // the board is alive again
            buffer_.resize(static_cast<std::size_t>(n));
            gatherMore();
            streaming_ = buffer_.size() >= kGatherBytes;
            return true;
        }
        streaming_ = false;
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            lose(); // a pulled adapter or a closed pseudo-terminal
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r == 0)
            break;
        if (r > 0 && hungUp(p.revents)) {
            lose();
            return false;
        }
    }
    buffer_.clear();
    return false;
}

// Bytes trickle in at the wire rate. Rather than wake up for each one, let a
// few more arrive, as a UART's receive FIFO does: this costs at most a few
// byte times once per answer and saves hundreds of wake-ups per cycle.
void SerialBoard::gatherMore()
{
    const std::size_t have = buffer_.size();
    if (have >= kGatherBytes)
        return;
    const double byteSeconds = static_cast<double>(settings_.frameBits()) / settings_.baud;
    std::this_thread::sleep_for(std::chrono::duration<double>(byteSeconds * static_cast<double>(kGatherBytes - have)));
    buffer_.resize(4096);
    const ssize_t more = ::read(fd_, buffer_.data() + have, buffer_.size() - have);
    buffer_.resize(have + static_cast<std::size_t>(std::max<ssize_t>(more, 0)));
    // An error or a hang-up shows again at the next read, once these bytes are used.
}

std::int16_t SerialBoard::READBYTE()
{
    if (next_ < buffer_.size())
        return buffer_[next_++];
    if (!out_.empty())
        flush();
    if (fd_ < 0)
        return -1;
    if (!fill(starved_ ? 0 : kReadTimeoutMs)) {
        starved_ = true;
        return -1;
    }
    starved_ = false;
    return buffer_[next_++];
}

} // namespace boardlink
