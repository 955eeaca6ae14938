// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A second program that records, for test_files: a recording held open by
// another process, and one made under a file-size limit (which belongs to the
// whole process, so the test process itself keeps its own).
//
//   recording-child hold PATH
//       opens PATH and writes "ready" (or the message) as a line to standard
//       output, then holds it until standard input ends.
//   recording-child limit PATH BYTES ROWS
//       with files limited to BYTES and SIGXFSZ ignored (the write fails, the
//       program goes on), records SampleRow(1), SampleRow(2)... until ROWS
//       rows or a failure; writes "rows N" and the message, a line each.

#include "tests/files/sample_row.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    const QString path = QString::fromLocal8Bit(argc > 2 ? argv[2] : "");
    files::Recording recording;
    if (mode == "hold" && argc == 3) {
        const panel::Outcome opened = recording.open(path);
        say(opened.ok() ? QStringLiteral("ready") : opened.message());
        char c;
        while (::read(0, &c, 1) > 0) { }
        return 0;
    }
    if (mode == "limit" && argc == 5) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(std::strtoll(argv[3], nullptr, 10));
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        const long rows = std::strtol(argv[4], nullptr, 10);
        panel::Outcome last = recording.open(path);
        long written = 0;
        while (last.ok() && written < rows && (last = recording.append(SampleRow(written + 1))).ok())
            ++written;
        say(QStringLiteral("rows %1").arg(written));
        say(last.message());
        return 0;
    }
    std::fputs("usage: recording-child hold PATH | limit PATH BYTES ROWS\n", stderr);
    return 2;
}
