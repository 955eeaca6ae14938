// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/board_sim_options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace boardsim {
namespace {

// Takes an option's value into the options; empty when it did, else what is wrong.
using Setter = std::function<std::string(const std::string& name, const char* value, Options& o)>;

std::string wrong(const std::string& name, const std::string& takes, const char* value)
{
    return name + " takes " + takes + ", not '" + value + "'";
}

std::string shown(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

Setter text(std::string Options::*field)
{
    return [field](const std::string&, const char* value, Options& o) {
        o.*field = value;
        return std::string();
    };
}

Setter number(double Options::*field, double min, double max)
{
    return [=](const std::string& name, const char* value, Options& o) {
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(value, &end);
        if (end == value || *end != '\0' || errno != 0 || !std::isfinite(v) || v < min || v > max)
            return wrong(name, "a number from " + shown(min) + " to " + shown(max), value);
        o.*field = v;
        return std::string();
    };
}

Setter whole(long long Options::*field, long long min, long long max)
{
    return [=](const std::string& name, const char* value, Options& o) {
        if (!WholeNumber(value, min, max, o.*field))
            return wrong(name, "a whole number from " + std::to_string(min) + " to " + std::to_string(max), value);
        return std::string();
    };
}

std::string wave(const std::string& name, const char* value, Options& o)
{
    o.wave = value;
    if (o.wave != "sine" && o.wave != "constant" && o.wave != "ramp" && o.wave != "file")
        return wrong(name, "sine, constant, ramp or file", value);
    return {};
}

// The options that take a value, and the range of each.
const std::map<std::string, Setter>& valueOptions()
{
    static const std::map<std::string, Setter> options = {
        {"--link", text(&Options::link)},
        {"--wave", wave},
        {"--value", number(&Options::value, 0, 255)},
        {"--amplitude", number(&Options::amplitude, 0, 255)},
        {"--cycles", number(&Options::cycles, 0, 256)},
        {"--noise", number(&Options::noise, 0, 255)},
        {"--file", text(&Options::file)},
        {"--replay", text(&Options::replay)},
        {"--baud", whole(&Options::baud, 50, 4000000)},
        {"--frame-bits", whole(&Options::frameBits, 7, 12)}, // start, 5..8 data, parity, 1 or 2 stop
        {"--vanish-after", whole(&Options::vanishAfter, 0, LLONG_MAX)},
        {"--seed", whole(&Options::seed, 0, 4294967295LL)},
        {"--log", text(&Options::log)},
        {"--stamps", text(&Options::stamps)},
        {"--answers", text(&Options::answers)},
        {"--wire-log", text(&Options::wireLog)},
    };
    return options;
}

// The options without a value; false when `a` is none of them.
bool flag(const std::string& a, Options& o)
{
    bool Options::*const field = a == "--pace" ? &Options::pace
        : a == "--die-with-parent"             ? &Options::dieWithParent
        : a == "--silent"                      ? &Options::silent
        : a == "--help"                        ? &Options::help
        : a == "--version"                     ? &Options::version
                                               : nullptr;
    if (field)
        o.*field = true;
    return field != nullptr;
}

} // namespace

bool WholeNumber(const char* text, long long min, long long max, long long& out)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || v < min || v > max)
        return false;
    out = v;
    return true;
}

std::string ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (flag(a, o)) {
            if (o.help || o.version)
                return {}; // answered at once, whatever follows
            continue;
        }
        if (a.rfind("--", 0) != 0)
            return "unexpected argument '" + a + "'";
        const auto option = valueOptions().find(a);
        if (option == valueOptions().end())
            return "unknown option '" + a + "'";
        if (i + 1 >= argc)
            return a + " needs a value";
        if (std::string error = option->second(a, argv[++i], o); !error.empty())
            return error;
    }
    if (o.wave == "file" && o.file.empty())
        return "--wave file needs --file VALUES";
    return {};
}

std::string CheckLink(const std::string& path)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : "--link " + path + ": cannot look there";
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n > 0 && std::regex_match(std::string(target, static_cast<std::size_t>(n)), std::regex("/dev/pts/[0-9]+")))
            return {};
    }
    return "--link " + path +
        ": something is there already, and board-sim replaces only its own links (to a "
        "pseudo-terminal); choose another path, or remove it";
}

void PrintUsage(FILE* to)
{
    std::fprintf(to,
                 "usage: board-sim [--link PATH] [--wave sine|constant|ramp|file] [--value N]\n"
                 "                 [--amplitude A] [--cycles C] [--noise N] [--file VALUES]\n"
                 "                 [--replay RECORDING] [--pace] [--baud B] [--frame-bits F] [--silent]\n"
                 "                 [--vanish-after N] [--log FILE] [--stamps FILE]\n"
                 "                 [--answers FILE] [--wire-log FILE] [--seed S] [--die-with-parent]\n"
                 "Plays the acquisition board on a pseudo-terminal and prints its path.\n"
                 "  --replay RECORDING  answer with the frames of a recording (korvane-scope --record or\n"
                 "                      --capture), one a request, from the first again after the last\n"
                 "  --pace              send and take bytes at the wire's rate (38400 baud, 11 bits a byte)\n"
                 "  --link PATH         also make PATH a link to the terminal (korvane-scope --port COM4=PATH);\n"
                 "                      PATH must not exist, or be a link an earlier board-sim left\n"
                 "  --die-with-parent   end when the program that started it ends\n"
                 "Levels are counts, 0 to 255 (--value, --amplitude, --noise); --cycles 0 to 256,\n"
                 "--baud 50 to 4000000, --frame-bits 7 to 12, --seed 0 to 4294967295.\n\n"
                 "Exit status: 0 ended by SIGTERM or SIGINT (or --vanish-after), 1 the terminal failed,\n"
                 "2 the command line is wrong.\n");
}

} // namespace boardsim
