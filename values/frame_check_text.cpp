// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "values/frame_check_text.h"

#include <QCoreApplication>

namespace values {

QString FrameFaultText(FrameFault fault)
{
    switch (fault) {
    case FrameFault::None: break;
    case FrameFault::NotATime: return QCoreApplication::translate("values", "the time is not a time");
    case FrameFault::TimeRange: return QCoreApplication::translate("values", "the time is out of the clock's range");
    case FrameFault::NumberRange:
        return QCoreApplication::translate("values", "the frame number is not a number from 0");
    case FrameFault::SampleCount: return QCoreApplication::translate("values", "not 513 samples");
    case FrameFault::SampleRange:
        return QCoreApplication::translate("values", "a sample is not a number from -1 to 255");
    case FrameFault::MissingRange: return QCoreApplication::translate("values", "the missing count is not 0 to 513");
    case FrameFault::MissingCount:
        return QCoreApplication::translate("values", "the missing count does not match the samples");
    case FrameFault::SuspectRange: return QCoreApplication::translate("values", "the suspect count is not 0 to 513");
    case FrameFault::SuspectCount:
        return QCoreApplication::translate("values", "the suspect count is more than the samples that came");
    }
    return {};
}

} // namespace values
