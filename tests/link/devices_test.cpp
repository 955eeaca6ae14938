// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where each port leads, the serial devices there are, and why an open fails:
// on fixture trees of symbolic links and pseudo-terminals, no hardware needed.

#include "link/devices.h"
#include "link/serial_board.h"
#include "tests/support/simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using boardlink::Source;

TEST(PortMap, FirstOfCommandLineEnvironmentStoredDefault)
{
    const struct {
        const char* name;
        const char* commandLine;
        const char* environment;
        const char* stored;
        const char* device;
        Source source;
    } rows[] = {
        {"nothing set", nullptr, nullptr, nullptr, "/dev/ttyS3", Source::Default},
        {"stored choice", nullptr, nullptr, "/dev/ttyUSB0", "/dev/ttyUSB0", Source::Stored},
        {"environment over choice", nullptr, "/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyACM0", Source::Environment},
        {"command line over all", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", Source::CommandLine},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        boardlink::PortMap map;
        if (row.commandLine)
            map.setCommandLine(4, row.commandLine);
        if (row.stored)
            map.setStored(4, row.stored);
        if (row.environment)
            setenv("ELEXS_COM4", row.environment, 1);
        else
            unsetenv("ELEXS_COM4");
        const boardlink::Mapping m = map.resolve(4);
        EXPECT_EQ(m.device, row.device);
        EXPECT_EQ(m.source, row.source);
        EXPECT_EQ(map.resolve(3).device, "/dev/ttyS2") << "the other port keeps its default";
    }
    unsetenv("ELEXS_COM4");
    boardlink::PortMap map;
    map.setStored(4, "/dev/ttyUSB0");
    map.setStored(4, "");
    EXPECT_EQ(map.resolve(4).source, Source::Default) << "an empty choice is \"Default\"";
}

// A pseudo-terminal standing in for an adapter; its slave path.
class Pty {
public:
    Pty()
        : fd_(posix_openpt(O_RDWR | O_NOCTTY))
    {
        grantpt(fd_);
        unlockpt(fd_);
    }
    ~Pty() { close(fd_); }
    std::string path() const { return ptsname(fd_); }

private:
    int fd_;
};

class DeviceTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tempPath("root");
        fs::create_directories(root + "/dev/serial/by-id");
        fs::create_directories(root + "/sys/class/tty");
    }
    void TearDown() override { fs::remove_all(root); }
    void link(const std::string& name, const std::string& target) { fs::create_symlink(target, root + name); }
    void uart(const std::string& name, const char* type)
    {
        fs::create_directories(root + "/sys/class/tty/" + name);
        std::ofstream(root + "/sys/class/tty/" + name + "/type") << type << "\n";
    }

    std::string root;
};

TEST_F(DeviceTree, StableNamesFirstThenUdevNamesThenKernelNodes)
{
    Pty usb1, usb2, usb10, acm0, s0, ama0, rfcomm0, mxc0, console;
    link("/dev/ttyUSB1", usb1.path());
    link("/dev/serial/by-id/usb-Korvane_Board_A1-if00-port0", "../../ttyUSB1");
    link("/dev/ttyUSB10", usb10.path());
    link("/dev/ttyUSB2", usb2.path());
    link("/dev/korvane-board", "ttyUSB2"); // a udev rule's SYMLINK+=
    link("/dev/ttyACM0", acm0.path());
    link("/dev/ttyAMA0", ama0.path());
    link("/dev/serial0", "ttyAMA0"); // as on a Raspberry Pi
    link("/dev/rfcomm0", rfcomm0.path());
    link("/dev/ttymxc0", mxc0.path());
    fs::create_directories(root + "/sys/class/tty/ttymxc0/device"); // a driver behind it
    link("/dev/ttyS0", s0.path());
    uart("ttyS0", "4");
    link("/dev/ttyS1", s0.path());
    uart("ttyS1", "0"); // no UART behind it
    link("/dev/tty1", console.path());
    fs::create_directories(root + "/sys/class/tty/tty1"); // a virtual console: no driver
    link("/dev/stdin", "/proc/self/fd/0"); // a link, but not to a serial device
    link("/dev/serial/by-id/usb-Gone-if00", "../../ttyUSB7"); // unplugged

    const auto devices = boardlink::ListSerialDevices(root);
    std::vector<std::string> paths;
    for (const auto& d : devices)
        paths.push_back(d.path.substr(root.size()));
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/dev/serial/by-id/usb-Gone-if00",
                                        "/dev/serial/by-id/usb-Korvane_Board_A1-if00-port0", "/dev/korvane-board",
                                        "/dev/serial0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyAMA0",
                                        "/dev/rfcomm0", "/dev/ttyS0", "/dev/ttymxc0"}))
        << "ttyUSB1 once, under its stable name; no ttyS without a UART, no console";
    EXPECT_EQ(devices[1].target, usb1.path());
    EXPECT_EQ(devices[1].problem, "");
    EXPECT_EQ(devices[2].target, usb2.path()) << "a udev name shows where it leads";
    EXPECT_NE(devices[0].problem.find("not present"), std::string::npos) << devices[0].problem;
}

TEST_F(DeviceTree, ATypedPathMustBeACharacterDevice)
{
    Pty pty;
    link("/dev/board", pty.path());
    std::ofstream(root + "/notes.txt") << "x";
    const struct {
        const char* name;
        std::string path;
        const char* says; // nullptr: accepted
    } rows[] = {
        {"a terminal", pty.path(), nullptr},
        {"a link to one", root + "/dev/board", nullptr},
        {"a plain file", root + "/notes.txt", "is a plain file"},
        {"a directory", root + "/dev", "is a directory"},
        {"nothing there", root + "/dev/ttyUSB9", "does not exist"},
        {"not a whole path", "ttyUSB0", "whole path"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string why = boardlink::NotADevice(row.path);
        if (row.says)
            EXPECT_NE(why.find(row.says), std::string::npos) << why;
        else
            EXPECT_EQ(why, "");
    }
}

TEST_F(DeviceTree, ADeviceThisUserMayNotOpenSaysWhichGroupToJoin)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may open anything; ./korvane test runs this again as an ordinary account";
    std::ofstream(root + "/dev/ttyUSB0") << "";
    fs::permissions(root + "/dev/ttyUSB0", fs::perms::none);
    const auto devices = boardlink::ListSerialDevices(root);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_NE(devices[0].problem.find("permission denied"), std::string::npos) << devices[0].problem;
    EXPECT_NE(devices[0].problem.find("only its owner"), std::string::npos) << devices[0].problem;

    // Readable and writable by its group: join the group.
    std::ofstream(root + "/dev/ttyUSB1") << "";
    fs::permissions(root + "/dev/ttyUSB1", fs::perms::group_read | fs::perms::group_write);
    const std::string group = boardlink::ListSerialDevices(root)[1].problem;
    EXPECT_NE(group.find("sudo usermod -aG "), std::string::npos) << group;
}

TEST(DeviceHolder, NamesTheProgramThatHasTheDeviceOpen)
{
    Simulator sim({}); // holds its own terminal open
    EXPECT_NE(boardlink::DeviceHolder(sim.path()).find("board-sim (pid "), std::string::npos);
    Pty idle;
    EXPECT_EQ(boardlink::DeviceHolder(idle.path()), "");
}

// Every failed open says which device, why, and what to do, once in the
// message's details and once on standard error.
TEST(OpenFailures, SayWhichDeviceWhyAndWhatToDo)
{
    const std::string plain = tempPath("plain");
    std::ofstream(plain) << "x";
    Simulator sim({});
    boardlink::SerialBoard holder;
    boardlink::PortMap holderMap;
    holderMap.setCommandLine(4, sim.path());
    holder.setPortMap(holderMap);
    ASSERT_NE(holder.OPENCOM("COM4:38400,N,8,2"), 0);

    const struct {
        const char* name;
        std::string device;
        const char* says;
    } rows[] = {
        {"missing", "/nonexistent/ttyUSB0", "not present"},
        {"a plain file", plain, "not a serial device"},
        {"held by another", sim.path(), "in use by this program"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        boardlink::SerialBoard board;
        boardlink::PortMap map;
        map.setCommandLine(4, row.device);
        board.setPortMap(map);
        EXPECT_EQ(board.OPENCOM("COM4:38400,N,8,1"), 0);
        const auto failures = board.takeOpenFailures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].rfind("COM4: " + row.device + ": ", 0), 0u) << failures[0];
        EXPECT_NE(failures[0].find(row.says), std::string::npos) << failures[0];
        EXPECT_TRUE(board.takeOpenFailures().empty()) << "taken once";
        const auto state = board.portState(4);
        EXPECT_FALSE(state.open);
        EXPECT_EQ(state.device, row.device);
        EXPECT_EQ(state.source, "--port");
        EXPECT_NE(state.failure.find(row.says), std::string::npos);
    }
    const auto open = holder.portState(4);
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.settings, "COM4:38400,N,8,2");
    EXPECT_EQ(open.failure, "");
    std::remove(plain.c_str());
}

} // namespace
