// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/devices.h"
#include "link/port_status.h"

#include <QString>

#include <optional>
#include <vector>

namespace app {

// The ports the window offers: COM4 (Check1) and COM3 (Check2).
inline constexpr int kPorts[] = {4, 3};

// The user's choice of device for each port, kept in the program's settings
// (files::OpenSettings: ~/.config/korvane-scope/korvane-scope.conf).
void LoadStoredChoices(boardlink::PortMap& map);
void StoreChoice(int port, const QString& device); // empty: "Default"
// Whether the open port's device is reopened by itself once it is back.
bool StoredReopen();
void StoreReopen(bool on);

// What a check box's tooltip says of its port: where it leads and why, whether
// it is open (with its settings) or why its last open failed, and, for the
// open port, whether the last cycle got the board's answer.
QString PortToolTip(int port, const boardlink::PortState& state, std::optional<int> missingSamples);

// The --list-ports text: the serial devices there are, whether this user may
// open each and why not, and where each port leads now.
QString ListPortsText(const std::vector<boardlink::SerialDevice>& devices,
                      const std::vector<std::pair<int, boardlink::Mapping>>& ports);

// The port a cycle ran on: the open one, or the one whose device went away; 0 when neither.
int CyclePort(const boardlink::PortStatus& status);

// What the plot says over a frame that is not whole (samples missed, or an
// answer out of step), on the port it ran on and what that port is now; empty
// for a whole frame.
QString FrameNote(int port, const boardlink::PortState& state, int missing, int suspect);

// A menu entry for a device: its stable name and what it leads to.
QString DeviceLabel(const boardlink::SerialDevice& device);

} // namespace app
