// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/board_sim_wire.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace boardsim {
namespace {

long long nowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

FILE* openLog(const std::string& path, const char* mode)
{
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}

} // namespace

Simulator::Simulator(const Options& o, Waveform& wave)
    : o_(o),
      wave_(wave),
      frameNs_(o.pace ? 1000000000LL * o.frameBits / o.baud : 0)
{
}

Simulator::~Simulator()
{
    for (FILE* f : {log_, wireLog_, stamps_, answers_})
        if (f)
            std::fclose(f);
    removeLink();
    if (slaveFd_ >= 0)
        close(slaveFd_);
    if (master_ >= 0)
        close(master_);
}

// What failed is named; errno says why.
std::string Simulator::open()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return "pseudo-terminal";
    slave_ = ptsname(master_);
    // Hold the slave side open and raw ourselves: the terminal then outlives the
    // scope closing and reopening it, and never echoes what the scope sends.
    slaveFd_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slaveFd_ < 0 || tcgetattr(slaveFd_, &tio) != 0)
        return "slave";
    cfmakeraw(&tio);
    tcsetattr(slaveFd_, TCSANOW, &tio);
    if (o_.link.empty())
        return {};
    // Made beside it and renamed over it: the link is there whole or not at all.
    const std::string temp = o_.link + ".new" + std::to_string(getpid());
    if (symlink(slave_.c_str(), temp.c_str()) != 0)
        return "link";
    if (rename(temp.c_str(), o_.link.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        errno = error;
        return "link";
    }
    linked_ = true;
    return {};
}

void Simulator::openLogs()
{
    log_ = openLog(o_.log, "wb");
    stamps_ = openLog(o_.stamps, "a");
    answers_ = openLog(o_.answers, "a");
    wireLog_ = openLog(o_.wireLog, "w");
}

// Only while it still leads to this terminal: another board-sim may have taken it over.
void Simulator::removeLink()
{
    if (!linked_)
        return;
    char buf[4096];
    const ssize_t n = readlink(o_.link.c_str(), buf, sizeof buf - 1);
    if (n > 0 && std::string(buf, static_cast<std::size_t>(n)) == slave_)
        unlink(o_.link.c_str());
    linked_ = false;
}

int Simulator::run(const volatile std::sig_atomic_t& stop)
{
    while (!stop && !vanished_ && !hungUp_) {
        receive();
        if (hungUp_)
            break;
        const long long now = nowNs();
        answerDue(now, stop);
        sendDue(now);
    }
    return status_;
}

void Simulator::receive()
{
    long long next = -1;
    if (!incoming_.empty())
        next = incoming_.front().due;
    if (!outgoing_.empty() && (next < 0 || outgoing_.front().due < next))
        next = outgoing_.front().due;
    // ppoll waits to the nanosecond: until a byte comes in or the next one falls due.
    pollfd p{master_, POLLIN, 0};
    const long long wait = next < 0 ? 200000000LL : std::max(0LL, next - nowNs());
    const timespec timeout{static_cast<time_t>(wait / 1000000000LL), static_cast<long>(wait % 1000000000LL)};
    if (ppoll(&p, 1, &timeout, nullptr) < 0 || !(p.revents & POLLIN))
        return;
    unsigned char in[4096];
    const ssize_t n = read(master_, in, sizeof in);
    const long long at = nowNs();
    if (n > 0)
        arrived(in, n, at);
    else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EIO))
        usleep(1000); // EIO: no one holds the slave right now
    else
        hungUp_ = true;
}

void Simulator::arrived(const unsigned char* in, long n, long long at)
{
    if (log_) {
        std::fwrite(in, 1, static_cast<std::size_t>(n), log_);
        std::fflush(log_);
    }
    for (long i = 0; i < n; ++i) {
        rxFree_ = std::max(at, rxFree_) + frameNs_; // a byte is there once its last stop bit is
        incoming_.push_back({rxFree_, in[i]});
        if (wireLog_)
            std::fprintf(wireLog_, "rx %lld %lld %d\n", at, rxFree_, in[i]);
    }
}

void Simulator::answerDue(long long now, const volatile std::sig_atomic_t& stop)
{
    while (!incoming_.empty() && incoming_.front().due <= now && !stop) {
        const Timed t = incoming_.front();
        incoming_.pop_front();
        if (t.byte != 1) {
            ones_ = 0;
            continue;
        }
        if (++ones_ < 2)
            continue;
        ones_ = 0;
        if (!o_.silent)
            answer(t.due);
    }
}

void Simulator::answer(long long at)
{
    const auto samples = wave_.next();
    if (stamps_) {
        std::fprintf(stamps_, "%.6f\n", at / 1e9);
        std::fflush(stamps_);
    }
    if (answers_) {
        for (std::size_t k = 0; k < samples.size(); ++k)
            std::fprintf(answers_, k ? " %d" : "%d", samples[k]);
        std::fputc('\n', answers_);
        std::fflush(answers_);
    }
    // The answer starts when the second 1 has arrived (or when the outgoing
    // wire is free), and runs on from there.
    txFree_ = std::max(at, txFree_);
    for (unsigned char b : samples) {
        txFree_ += frameNs_;
        outgoing_.push_back({txFree_, b});
    }
}

void Simulator::sendDue(long long now)
{
    std::vector<unsigned char> due;
    std::vector<long long> dueAt;
    while (!outgoing_.empty() && outgoing_.front().due <= now) {
        if (o_.vanishAfter >= 0 && sent_ == o_.vanishAfter) {
            vanished_ = true;
            break;
        }
        due.push_back(outgoing_.front().byte);
        dueAt.push_back(outgoing_.front().due);
        outgoing_.pop_front();
        ++sent_;
    }
    if (due.empty())
        return;
    if (write(master_, due.data(), due.size()) != static_cast<ssize_t>(due.size()))
        status_ = 1;
    if (wireLog_) {
        const long long written = nowNs();
        for (std::size_t k = 0; k < due.size(); ++k)
            std::fprintf(wireLog_, "tx %lld %lld %d\n", dueAt[k], written, due[k]);
        std::fflush(wireLog_);
    }
}

} // namespace boardsim
