// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Debian's sigrok-cli, a reader of sessions that nobody here wrote: what it
// makes of a session file is what another program will see.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// What `sigrok-cli -i PATH ARGS` prints (standard error after it); fails the
// test when the program cannot be run (./korvane installs it).
inline std::string SigrokCli(const std::string& path, const std::string& args)
{
    const std::string command = "sigrok-cli -i '" + path + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << command << " (127: sigrok-cli is not installed)\n" << out.substr(0, 400);
    return out;
}

// The analog values of the session as sigrok-cli's CSV output gives them, one
// a sample in order; NaN where it says "nan".
inline std::vector<double> SigrokValues(const std::string& path)
{
    std::istringstream lines(SigrokCli(path, "-O csv"));
    std::vector<double> values;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';' || line.find_first_of("0123456789-n") != 0)
            continue; // the comments and the unit's line ("V DC")
        values.push_back(line == "nan" || line == "-nan" ? std::nan("") : std::stod(line));
    }
    return values;
}
