// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/frame.h"

namespace values {

// A place frames go: a recording, a broker, the analysis window, a capture's
// file. What feeds it knows nothing more of it than this.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void takeFrame(const Frame& frame) = 0;

protected:
    FrameSink() = default;
    FrameSink(const FrameSink&) = default;
    FrameSink& operator=(const FrameSink&) = default;
};

} // namespace values
