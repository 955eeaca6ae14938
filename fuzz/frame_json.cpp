// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A payload on a frame topic: skipped, or taken as a whole frame that,
// published again, reads back the same.

#include "mqtt/frame_json.h"
#include "fuzz/frame_checks.h"
#include "fuzz/require.h"
#include "fuzz/utc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::RunInUtc();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const QByteArray payload =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<values::Frame> frame = mqtt::ReadFrameJson(payload);
    if (!frame)
        return 0;
    fuzz::RequireWholeFrameShape(*frame);
    const std::optional<values::Frame> back = mqtt::ReadFrameJson(mqtt::FrameJson(*frame));
    Require(back.has_value(), "a frame published is read back");
    Require(back->at == frame->at && back->number == frame->number && back->missing == frame->missing &&
                back->samples == frame->samples && back->suspect == frame->suspect,
            "a frame published is read back the same");
    return 0;
}
