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
//   recording-child session-hold PATH
//   recording-child session-limit PATH BYTES FRAMES
//       the same for a sigrok session: SessionFrame(1), SessionFrame(2)...;
//       after "frames N" and the failure's message, the message of its close
//       (empty when it went well).

#include "files/session.h"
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

bool limitFileSize(const char* bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(std::strtoll(bytes, nullptr, 10));
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void holdUntilInputEnds()
{
    char c;
    while (::read(0, &c, 1) > 0) { }
}

int session(const std::string& mode, const QString& path, char** argv)
{
    files::SessionWriter writer;
    if (mode == "session-hold") {
        const panel::Outcome opened = writer.open(path, {});
        say(opened.ok() ? QStringLiteral("ready") : opened.message());
        holdUntilInputEnds();
        return 0;
    }
    if (!limitFileSize(argv[3]))
        return 2;
    const long frames = std::strtol(argv[4], nullptr, 10);
    panel::Outcome last = writer.open(path, {});
    long written = 0;
    while (last.ok() && written < frames && (last = writer.append(SessionFrame(written + 1))).ok())
        ++written;
    say(QStringLiteral("frames %1").arg(written));
    say(last.message());
    say(writer.close().message());
    return 0;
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
        holdUntilInputEnds();
        return 0;
    }
    if (mode == "limit" && argc == 5) {
        if (!limitFileSize(argv[3]))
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
    if ((mode == "session-hold" && argc == 3) || (mode == "session-limit" && argc == 5))
        return session(mode, path, argv);
    std::fputs("usage: recording-child [session-]hold PATH | limit PATH BYTES ROWS | session-limit PATH BYTES FRAMES\n",
               stderr);
    return 2;
}
