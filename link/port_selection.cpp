// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_selection.h"

namespace boardlink {

void OpenAtStartup(Board& board, PortControls& controls)
{
    std::int16_t result = board.OPENCOM("COM4:38400,N,8,2");
    if (result == 0) {
        result = board.OPENCOM("COM3:38400,N,8,2");
        controls.setBoxValue(Box::Com4, 0);
        controls.setBoxValue(Box::Com3, 2);
    }
    if (result == 0)
        controls.showMessage("COM Interface Error");
}

void SwitchPort(Board& board, PortControls& controls, Box clicked)
{
    if (controls.boxValue(clicked) != 1)
        return;
    const bool com4 = clicked == Box::Com4;
    board.CLOSECOM();
    if (board.OPENCOM(com4 ? "COM4:38400,N,8,1" : "COM3:38400,N,8,1") == 0) {
        controls.showMessage(com4 ? "COM4 not available" : "COM3 not available");
        controls.setBoxValue(clicked, 0);
    }
    controls.setBoxValue(com4 ? Box::Com3 : Box::Com4, 0);
}

void CloseAtUnload(Board& board)
{
    board.CLOSECOM();
}

} // namespace boardlink
