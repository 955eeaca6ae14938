// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/board.h"

#include <string>

namespace boardlink {

// The two check boxes that choose the port: Check1 is COM4, Check2 is COM3.
enum class Box { Com4, Com3 };

// What port selection needs of the window. A box value is 0 (unchecked),
// 1 (checked) or 2 (grayed).
class PortControls {
public:
    virtual ~PortControls() = default;
    virtual int boxValue(Box box) const = 0;
    // Sets a box from code; its click handler runs before this returns.
    virtual void setBoxValue(Box box, int value) = 0;
    // A modal message with only an OK button; returns once it is dismissed.
    virtual void showMessage(const std::string& text) = 0;
};

// Load: COM4 first, else COM3, both with 2 stop bits.
void OpenAtStartup(Board& board, PortControls& controls);

// Click of a box: when it is now checked, switch the link to its port (1 stop bit).
void SwitchPort(Board& board, PortControls& controls, Box clicked);

// Unload.
void CloseAtUnload(Board& board);

} // namespace boardlink
