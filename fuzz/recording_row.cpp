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
        const auto& frame = std::get<files::RecordedFrame>(read);
        fuzz::RequireWholeFrameShape(frame);
        Require(frame.suspect.has_value() == (columns == files::RecordingColumns::WithSuspect),
                "a suspect count exactly when the column is there");
        QByteArray written =
            files::RecordingRow(frame.at, frame.number, frame.missing, frame.samples, frame.suspect.value_or(0));
        Require(written.endsWith('\n'), "a row written ends its line");
        written.chop(1);
        const auto again = files::ParseRecordingRow(written, files::RecordingColumns::WithSuspect);
        const auto* back = std::get_if<files::RecordedFrame>(&again);
        Require(back != nullptr, "a row written is read back");
        Require(back->at == frame.at && back->number == frame.number && back->missing == frame.missing &&
                    back->samples == frame.samples && back->suspect.value_or(0) == frame.suspect.value_or(0),
                "a row written is read back the same");
    }
    return 0;
}
