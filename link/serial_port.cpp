// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

int milliseconds(SerialPort::Duration d)
{
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(d).count());
}

} // namespace

SerialPort::OpenResult SerialPort::open(const std::string& path, const PortSettings& settings)
{
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {OpenResult::NoDevice, errno};
    OpenResult result;
    // The lock keeps out every program that asks for one (root included, whom
    // TIOCEXCL lets through); TIOCEXCL keeps out plain opens.
    if (!isatty(fd))
        result = {OpenResult::NotTerminal, ENOTTY};
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        result = {OpenResult::Held, EBUSY};
    else if (!configure(fd, settings))
        result = {OpenResult::SettingsRefused, errno};
    if (!result) {
        ::close(fd);
        return result;
    }
    ioctl(fd, TIOCEXCL);
    tcflush(fd, TCIFLUSH); // nothing received before this open belongs to it
    fd_ = fd;
    settings_ = settings;
    return result;
}

void SerialPort::close()
{
    if (fd_ < 0)
        return;
    ioctl(fd_, TIOCNXCL);
    ::close(fd_); // also releases the lock
    fd_ = -1;
}

SerialPort::Io SerialPort::read(std::vector<std::uint8_t>& into, std::size_t room, Duration timeout)
{
    if (fd_ < 0)
        return Io::Gone;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::size_t had = into.size();
    into.resize(had + room);
    for (;;) {
        const ssize_t n = ::read(fd_, into.data() + had, room);
        if (n > 0) {
            into.resize(had + static_cast<std::size_t>(n));
            return Io::Done;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break; // a pulled adapter or a closed pseudo-terminal
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= Duration::zero()) {
            into.resize(had);
            return Io::Timeout;
        }
        pollfd p{fd_, POLLIN, 0};
        const int r = poll(&p, 1, milliseconds(left));
        if (r == 0) {
            into.resize(had);
            return Io::Timeout;
        }
        if (r > 0 && hungUp(p.revents))
            break;
    }
    into.resize(had);
    return Io::Gone;
}

SerialPort::Io SerialPort::write(const std::uint8_t* data, std::size_t size, Duration timeout, std::size_t& written)
{
    written = 0;
    if (fd_ < 0)
        return Io::Gone;
    // The time-out runs from the last byte the device took, and the clock, not
    // poll(), ends it: had poll() said "writable" while every write took
    // nothing, the loop would never have ended.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (written < size) {
        const ssize_t n = ::write(fd_, data + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            deadline = std::chrono::steady_clock::now() + timeout;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return Io::Gone;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= Duration::zero())
            return Io::Timeout;
        pollfd p{fd_, POLLOUT, 0};
        const int r = poll(&p, 1, milliseconds(left));
        if (r > 0 && hungUp(p.revents))
            return Io::Gone;
        if (r > 0) // "writable", yet the last write took nothing: give the device a byte's time
            std::this_thread::sleep_for(std::min<Duration>(byteTime(), left));
    }
    return Io::Done;
}

std::size_t SerialPort::inputWaiting() const
{
    int n = 0;
    return fd_ >= 0 && ioctl(fd_, FIONREAD, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t SerialPort::outputQueued() const
{
    int n = 0;
    return fd_ >= 0 && ioctl(fd_, TIOCOUTQ, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool SerialPort::drain(Duration bound) const
{
    // tcdrain() has no time-out, and a board that stopped reading would hold
    // it for ever: look at the queue instead, a few times a byte's worth.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const Duration step = std::max<Duration>(byteTime() * 4, std::chrono::milliseconds(1));
    while (outputQueued() > 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

void SerialPort::discardInput() const
{
    if (fd_ >= 0)
        tcflush(fd_, TCIFLUSH);
}

void SerialPort::discardOutput() const
{
    if (fd_ >= 0)
        tcflush(fd_, TCOFLUSH);
}

bool SerialPort::runsAt(int baud)
{
    speed_t unused;
    return speedFor(baud, unused);
}

SerialPort::Duration SerialPort::byteTime() const
{
    if (settings_.baud <= 0)
        return Duration::zero();
    return std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(static_cast<double>(settings_.frameBits()) / settings_.baud));
}

} // namespace boardlink
