// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/frame_check.h"

#include <QString>

namespace values {

// Why a frame was refused, in words for the person who reads the skip's note.
QString FrameFaultText(FrameFault fault);

} // namespace values
