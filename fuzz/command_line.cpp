// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, one argument a line: an answer at once (help,
// version, or what is wrong, with its exit status), or options that make sense
// together. An argument "@NAME" is the file NAME in a folder of the target's
// own, which holds a setup and a recording, so that --setup and --view find
// files to read (the target keeps the working folder libFuzzer writes to).

#include "app/command_line.h"
#include "fuzz/require.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>

namespace {

std::unique_ptr<QTemporaryDir> folder;

void place(const QString& name, const QByteArray& content)
{
    QFile file(folder->filePath(name));
    fuzz::Require(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(), "a file to read is made");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "korvane-scope";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));
    folder = std::make_unique<QTemporaryDir>();
    fuzz::Require(folder->isValid(), "a folder of its own");
    place(QStringLiteral("setup.ini"), "[trigger]\nmode=normal\nlevel=100\n[display]\naverage=4\n");
    place(QStringLiteral("frames.csv"), "time,frame,missing\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Devices and the kernel's files are for the tests of what is refused
    // before reading: a read of /dev/zero here would never end.
    for (const char* elsewhere : {"/dev", "/proc", "/sys", "/run"})
        if (text.contains(elsewhere))
            return 0;
    QStringList arguments{QStringLiteral("korvane-scope")};
    for (const QByteArray& line : text.split('\n'))
        arguments << (line.startsWith('@') ? folder->filePath(QString::fromUtf8(line.mid(1)))
                                           : QString::fromUtf8(line));
    const auto read = app::ReadCommandLine(arguments);
    if (const auto* answer = std::get_if<app::Answer>(&read)) {
        Require(!answer->text.isEmpty(), "an answer says something");
        Require(answer->status == 0 || answer->status == app::kUsageError, "an answer is help or a usage error");
        return 0;
    }
    const auto& line = std::get<app::CommandLine>(read);
    Require(line.mode != app::Mode::Capture || line.count >= 1, "a capture asks for a frame at least");
    Require(line.intervalMs >= 0, "an interval is no time or some");
    Require(line.mode != app::Mode::View || !line.view.isEmpty(), "--view names a file");
    Require(line.measure.empty() || line.mode == app::Mode::Capture || line.mode == app::Mode::View,
            "a table of measurements is of a capture or a recording");
    Require(std::set<analysis::Quantity>(line.measure.begin(), line.measure.end()).size() == line.measure.size(),
            "each measurement is named once");
    for (const auto& [port, device] : line.ports)
        Require((port == 3 || port == 4) && !device.empty(), "ports are COM3 and COM4, each at a device");
    return 0;
}
