// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the ports' menu and --list-ports take to gather their devices on a
// busy desktop: a fixture tree of 400 processes with 50 open files each, and a
// few serial devices. Looking through everyone's open files for each device
// (who holds it) is what made the menu slow; it is now done only after an
// open failed because the device was busy.

#include "app/ports.h"
#include "link/devices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> std::vector<double> timed(int runs, F f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
}

} // namespace

int main()
{
    char tmpl[] = "/tmp/korvane-devices-bench.XXXXXX";
    const std::string root = mkdtemp(tmpl);
    fs::create_directories(root + "/dev/serial/by-id");
    fs::create_directories(root + "/sys/class/tty");
    std::vector<int> ptys;
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyAMA0"}) {
        const int fd = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(fd);
        unlockpt(fd);
        ptys.push_back(fd);
        fs::create_symlink(ptsname(fd), root + "/dev/" + name);
    }
    fs::create_symlink("../../ttyUSB0", root + "/dev/serial/by-id/usb-Korvane_Board_A1-if00-port0");
    fs::create_symlink("ttyUSB1", root + "/dev/korvane-board");
    for (int pid = 1000; pid < 1400; ++pid) {
        const std::string dir = root + "/proc/" + std::to_string(pid);
        fs::create_directories(dir + "/fd");
        std::ofstream(dir + "/comm") << "proc" << pid << "\n";
        for (int fd = 0; fd < 50; ++fd)
            fs::create_symlink("/tmp/some-file-" + std::to_string(fd), dir + "/fd/" + std::to_string(fd));
    }
    std::ofstream(root + "/proc/locks") << "";

    const auto list = timed(30, [&] { return boardlink::ListSerialDevices(root); });
    const auto text = timed(30, [&] {
        std::vector<std::pair<int, boardlink::Mapping>> ports{{4, {root + "/dev/ttyUSB0", boardlink::Source::Default}},
                                                              {3, {root + "/dev/ttyS2", boardlink::Source::Default}}};
        return app::ListPortsText(boardlink::ListSerialDevices(root), ports);
    });
    // What the list cost when it looked for each device's holder.
    const auto holders = timed(10, [&] {
        for (const auto& d : boardlink::ListSerialDevices(root))
            boardlink::DeviceHolder(d.path, root);
    });
    std::printf("400 processes x 50 descriptors, %zu devices:\n", boardlink::ListSerialDevices(root).size());
    std::printf("  menu's device list       median %.2f ms\n", medianMs(list));
    std::printf("  --list-ports text        median %.2f ms\n", medianMs(text));
    std::printf("  holders of every device  median %.2f ms (what each listing cost before)\n", medianMs(holders));
    for (int fd : ptys)
        close(fd);
    fs::remove_all(root);
    return 0;
}
