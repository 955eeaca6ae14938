// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/quantities.h"
#include "analysis/setup.h"
#include "files/formats.h"
#include "mqtt/url.h"
#include "remote/address.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app {

// The exit status of a command line that is wrong, in every mode.
inline constexpr int kUsageError = 2;

// What a run of korvane-scope does: show the window, capture frames without
// one, list the serial ports, print the window's controls, or show a
// recording in the analysis window alone.
enum class Mode { Window, Capture, ListPorts, DumpControls, View };

// The command line, read and checked: every option given does something in
// its mode.
struct CommandLine {
    Mode mode = Mode::Window;
    std::vector<std::pair<int, std::string>> ports; // --port COMn=DEVICE, in the order given
    std::optional<QString> dataDir;
    std::string deviceRoot;
    bool reopen = false;
    bool demo = false;
    bool analysis = false;
    std::optional<QString> record;
    std::optional<analysis::Setup> setup; // --setup FILE, read and checked whole, for the analysis window
    long count = 0; // --capture N
    int intervalMs = 0;
    QString output;
    std::optional<mqtt::BrokerUrl> publish; // --publish: every frame to this broker too
    std::optional<mqtt::BrokerUrl> subscribe; // --subscribe: frames from this broker instead of a port
    files::FrameFormat format = files::FrameFormat::Csv; // --format, else by --output's name
    QString view; // --view FILE
    std::vector<analysis::Quantity> measure; // --measure LIST: a measurement table of them, in that order
    std::optional<remote::Address> remote; // --remote [ADDRESS:]PORT: SCPI over TCP there
};

// What the program answers at once instead of running: its help, its
// version, or what is wrong with the command line. The text goes to standard
// output when the status is 0, else to standard error.
struct Answer {
    int status = 0;
    QString text;
};

// The Qt-free parts' texts in the language the program speaks.
analysis::Translator TextsTranslator();

// `arguments` as main() has them, the program's name first.
std::variant<CommandLine, Answer> ReadCommandLine(const QStringList& arguments);

} // namespace app
