// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One row of a recording, read with and without the suspect column: refused
// with a reason, or taken as a frame that, written again, reads back the same.

#include "files/recording.h"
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
    const QByteArrayView line(data, static_cast<qsizetype>(size));
    for (const files::RecordingColumns columns :
         {files::RecordingColumns::WithSuspect, files::RecordingColumns::WithoutSuspect}) {
        const auto read = files::ParseRecordingRow(line, columns);
        if (const auto* why = std::get_if<QString>(&read)) {
            Require(!why->isEmpty(), "a refused row says why");
            continue;
        }
        const auto& frame = std::get<values::Frame>(read);
        fuzz::RequireWholeFrameShape(frame);
        Require(columns == files::RecordingColumns::WithSuspect || frame.suspect == 0,
                "no suspect count but the column's");
        QByteArray written = files::RecordingRow(frame);
        Require(written.endsWith('\n'), "a row written ends its line");
        written.chop(1);
        const auto again = files::ParseRecordingRow(written, files::RecordingColumns::WithSuspect);
        const auto* back = std::get_if<values::Frame>(&again);
        Require(back != nullptr, "a row written is read back");
        Require(back->at == frame.at && back->number == frame.number && back->missing == frame.missing &&
                    back->samples == frame.samples && back->suspect == frame.suspect,
                "a row written is read back the same");
    }
    return 0;
}
