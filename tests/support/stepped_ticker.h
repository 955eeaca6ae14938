// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/ticker.h"

// Timer1 as a test drives it: a tick comes when the test steps it, and only
// while it runs, as a stopped timer never fires. A tick that was already due
// when it stopped is `emit ticked()`.
class SteppedTicker : public app::Ticker {
public:
    void start() override
    {
        ++starts;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    void step()
    {
        if (active)
            emit ticked();
    }

    int starts = 0; // how often it was started
    bool active = false;
};
