// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <string>
#include <vector>

namespace boardlink {

// Where COMn leads: the first of the command line (--port), the environment
// (ELEXS_COMn), the user's stored choice, and /dev/ttyS(n-1).
enum class Source { CommandLine, Environment, Stored, Default };

struct Mapping {
    std::string device;
    Source source = Source::Default;
};

class PortMap {
public:
    void setCommandLine(int port, std::string device) { commandLine_[port] = std::move(device); }
    // An empty device forgets the choice.
    void setStored(int port, std::string device);
    Mapping resolve(int port) const;

private:
    std::map<int, std::string> commandLine_;
    std::map<int, std::string> stored_;
};

// "--port", "ELEXS_COM4", "your choice", "default".
std::string SourceText(Source source, int port);

// A serial device present on this machine.
struct SerialDevice {
    std::string path; // as listed: /dev/serial/by-id/usb-..., /dev/ttyUSB0
    std::string target; // what a by-id or udev name points at; empty for the kernel's own node
    std::string problem; // why this user cannot open it now, with the fix; empty when it looks usable
};

// The serial devices under root (the machine's own is ""): the stable names in
// /dev/serial/by-id first, then other names udev made under /dev that lead to
// a serial device (/dev/korvane-board, /dev/serial0), then the kernel's nodes:
// ttyUSB*, ttyACM*, ttyAMA*, rfcomm*, every other tty that sysfs shows a
// driver behind, and the ttyS* that are real UARTs. A device with a stable name
// is not listed again under its kernel name. Nothing is opened (a board may
// reset when its port opens), and nobody's open files are looked through: the
// list is quick however busy the machine is.
std::vector<SerialDevice> ListSerialDevices(const std::string& root = "");

// Why a path a person typed cannot be a serial device ("is a directory", "is
// a regular file", "does not exist"); empty for a character device or a link
// to one.
std::string NotADevice(const std::string& path);

// Why this user cannot open the device now (not present, permission), with
// the fix; empty when it looks usable. Nothing is opened.
std::string DeviceProblem(const std::string& path, const std::string& root = "");

// Why opening a device failed with the given errno, and what to do, in words.
std::string OpenProblem(const std::string& path, int error, const std::string& root = "");

// The /dev/serial/by-id name of the device a path leads to; empty when it has none.
std::string StableName(const std::string& path, const std::string& root = "");

// Whether two paths lead to the same device (a by-id name and its ttyUSB).
bool SameDevice(const std::string& a, const std::string& b);

// The program that holds the device open ("screen (pid 4711)"), when this user can see it; else empty.
std::string DeviceHolder(const std::string& path, const std::string& root = "");

} // namespace boardlink
