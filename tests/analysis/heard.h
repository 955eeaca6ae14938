// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <vector>

// What a bench told a listener, and the trigger it had at each telling.
struct Heard : analysis::BenchListener {
    explicit Heard(analysis::Bench& bench)
        : bench_(bench)
    {
        bench_.listen(this);
    }
    ~Heard() override { bench_.stopListening(this); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    void benchChanged(analysis::Changes changes) override
    {
        told.push_back(changes);
        triggers.push_back(bench_.viewer().triggerSettings());
    }
    std::vector<analysis::Changes> told;
    std::vector<analysis::TriggerSettings> triggers;

private:
    analysis::Bench& bench_;
};
