// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/devices.h"

#include "link/tr.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace boardlink {
namespace {

std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        closedir(d);
    }
    // ttyUSB2 before ttyUSB10: by the name's letters, then by its number.
    auto key = [](const std::string& n) {
        const std::size_t digits = n.find_last_not_of("0123456789") + 1;
        const long number = digits < n.size() ? std::strtol(n.c_str() + digits, nullptr, 10) : -1;
        return std::make_pair(n.substr(0, digits), number);
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    return names;
}

std::string realPath(const std::string& path)
{
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::string firstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A ttyS that the kernel found a UART behind (type 0 is "unknown": no port).
bool realUart(const std::string& root, const std::string& name)
{
    const std::string type = firstLine(root + "/sys/class/tty/" + name + "/type");
    return !type.empty() && type != "0";
}

// What to do when this user may not open the device.
std::string permissionFix(const std::string& path)
{
    struct stat st { };
    std::string group = "dialout";
    if (::stat(path.c_str(), &st) == 0) {
        if (const struct group* g = ::getgrgid(st.st_gid))
            group = g->gr_name;
        if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP) || st.st_gid == 0)
            return Tr("boardlink",
                      "only its owner may open it: a udev rule can give it to the group dialout "
                      "(see the README, Connecting a board)");
    }
    return Fill(Tr("boardlink", "join its group '%1' (sudo usermod -aG %1 $USER), then log in again"), {group});
}

SerialDevice look(const std::string& path, std::string target, const std::string& root)
{
    return {path, std::move(target), DeviceProblem(path, root)};
}

bool startsWithNumbered(const std::string& name, const std::string& prefix)
{
    return name.size() > prefix.size() && name.rfind(prefix, 0) == 0 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// The kernel's serial nodes by name: the usual drivers, and whatever else
// sysfs shows a driver behind (ttymxc*, ttyTHS*, ttyXRUSB*, ...). ttyS* only
// with a UART found behind it; virtual consoles and pseudo-terminals have no
// driver of their own and are not serial ports.
bool serialNode(const std::string& root, const std::string& name)
{
    if (startsWithNumbered(name, "ttyS"))
        return realUart(root, name);
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyAMA", "rfcomm"})
        if (startsWithNumbered(name, prefix))
            return true;
    struct stat st { };
    return name.rfind("tty", 0) == 0 && ::stat((root + "/sys/class/tty/" + name + "/device").c_str(), &st) == 0;
}

} // namespace

void PortMap::setStored(int port, std::string device)
{
    if (device.empty())
        stored_.erase(port);
    else
        stored_[port] = std::move(device);
}

Mapping PortMap::resolve(int port) const
{
    if (auto it = commandLine_.find(port); it != commandLine_.end())
        return {it->second, Source::CommandLine};
    const std::string variable = "ELEXS_COM" + std::to_string(port);
    if (const char* mapped = std::getenv(variable.c_str()); mapped && *mapped)
        return {mapped, Source::Environment};
    if (auto it = stored_.find(port); it != stored_.end())
        return {it->second, Source::Stored};
    return {"/dev/ttyS" + std::to_string(port - 1), Source::Default};
}

std::string SourceText(Source source, int port)
{
    switch (source) {
    case Source::CommandLine: return "--port";
    case Source::Environment: return "ELEXS_COM" + std::to_string(port);
    case Source::Stored: return Tr("boardlink", "your choice");
    case Source::Default: return Tr("boardlink", "default");
    }
    return {};
}

std::vector<SerialDevice> ListSerialDevices(const std::string& root)
{
    std::vector<SerialDevice> found;
    std::set<std::string> seen; // real paths already listed
    const std::string byId = root + "/dev/serial/by-id";
    for (const std::string& name : entries(byId)) {
        const std::string path = byId + "/" + name;
        const std::string target = realPath(path);
        seen.insert(target);
        found.push_back(look(path, target, root));
    }
    const std::vector<std::string> names = entries(root + "/dev");
    std::vector<std::string> nodes; // kernel nodes, in the order of the families above, then the others
    std::set<std::string> nodeDevices; // where they lead
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyAMA", "rfcomm", "ttyS", ""})
        for (const std::string& name : names) {
            const bool family = *prefix ? startsWithNumbered(name, prefix)
                                        : !startsWithNumbered(name, "ttyUSB") && !startsWithNumbered(name, "ttyACM") &&
                    !startsWithNumbered(name, "ttyAMA") && !startsWithNumbered(name, "rfcomm") &&
                    !startsWithNumbered(name, "ttyS");
            if (family && serialNode(root, name) && std::find(nodes.begin(), nodes.end(), name) == nodes.end()) {
                nodes.push_back(name);
                nodeDevices.insert(realPath(root + "/dev/" + name));
            }
        }
    // Names udev made for them (a rule's SYMLINK+=, /dev/serial0 on a Pi).
    for (const std::string& name : names) {
        const std::string path = root + "/dev/" + name;
        struct stat st { };
        if (name.rfind("tty", 0) == 0 || startsWithNumbered(name, "rfcomm") || ::lstat(path.c_str(), &st) != 0 ||
            !S_ISLNK(st.st_mode))
            continue;
        const std::string target = realPath(path);
        if (nodeDevices.count(target))
            found.push_back(look(path, target, root));
    }
    for (const std::string& name : nodes) {
        const std::string path = root + "/dev/" + name;
        if (seen.insert(realPath(path)).second)
            found.push_back(look(path, {}, root));
    }
    return found;
}

std::string OpenProblem(const std::string& path, int error, const std::string& root)
{
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return Fill(Tr("boardlink",
                       "not present (%1): is the adapter plugged in? korvane-scope --list-ports "
                       "shows the serial devices there are"),
                    {ErrorText(error)});
    case EACCES:
    case EPERM: return Fill(Tr("boardlink", "permission denied: %1"), {permissionFix(path)});
    case EBUSY:
    case EWOULDBLOCK: {
        const std::string holder = DeviceHolder(path, root);
        return Fill(Tr("boardlink", "in use by %1: close it there, then check the box again"),
                    {holder.empty() ? Tr("boardlink", "another program") : holder});
    }
    case ENOTTY: return Tr("boardlink", "not a serial device");
    default: return ErrorText(error);
    }
}

std::string NotADevice(const std::string& path)
{
    struct stat st { };
    if (path.empty() || path[0] != '/')
        return Tr("boardlink", "a device is a whole path from /, such as /dev/ttyUSB0");
    if (::stat(path.c_str(), &st) != 0) {
        const std::string why = ErrorText(errno);
        return Fill(Tr("boardlink", "%1 does not exist (%2)"), {path, why});
    }
    if (S_ISCHR(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return Fill(Tr("boardlink", "%1 is a directory, not a device"), {path});
    if (S_ISREG(st.st_mode))
        return Fill(Tr("boardlink", "%1 is a plain file, not a device"), {path});
    return Fill(Tr("boardlink", "%1 is not a character device, so it cannot be a serial port"), {path});
}

std::string DeviceProblem(const std::string& path, const std::string& root)
{
    if (::access(path.c_str(), F_OK) != 0)
        return OpenProblem(path, ENOENT, root);
    if (::access(path.c_str(), R_OK | W_OK) != 0)
        return OpenProblem(path, EACCES, root);
    return {};
}

std::string StableName(const std::string& path, const std::string& root)
{
    const std::string device = realPath(path);
    const std::string byId = root + "/dev/serial/by-id";
    for (const std::string& name : entries(byId))
        if (realPath(byId + "/" + name) == device)
            return byId + "/" + name;
    return {};
}

bool SameDevice(const std::string& a, const std::string& b)
{
    return realPath(a) == realPath(b);
}

std::string DeviceHolder(const std::string& path, const std::string& root)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return {};
    const std::string self = std::to_string(::getpid());
    auto name = [&](const std::string& pid) {
        return pid == self ? Tr("boardlink", "this program")
                           : firstLine(root + "/proc/" + pid + "/comm") + " (pid " + pid + ")";
    };
    // Who holds the exclusive lock on it ("1: FLOCK ADVISORY WRITE 4711 00:18:5 0 EOF").
    char node[64];
    std::snprintf(node, sizeof node, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    std::ifstream locks(root + "/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string id, kind, advisory, mode, pid, where;
        if (fields >> id >> kind >> advisory >> mode >> pid >> where && kind == "FLOCK" && where == node)
            return name(pid);
    }
    // Else a program that has it open.
    const std::string device = realPath(path);
    for (const std::string& pid : entries(root + "/proc")) {
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
            continue;
        const std::string fdDir = root + "/proc/" + pid + "/fd";
        for (const std::string& fd : entries(fdDir)) {
            char buf[PATH_MAX];
            const ssize_t n = ::readlink((fdDir + "/" + fd).c_str(), buf, sizeof buf - 1);
            if (n > 0 && std::string(buf, static_cast<std::size_t>(n)) == device)
                return name(pid);
        }
    }
    return {};
}

} // namespace boardlink
