// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"

#include <array>
#include <vector>

// The row of frame `number` that the recording tests and their second process
// both write: a fixed time, the number in the samples too, so that rows out of
// order or from another frame show.
inline QByteArray SampleRow(long number)
{
    std::array<std::int16_t, 513> samples{};
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((number * 7 + static_cast<long>(i)) % 256);
    const std::chrono::system_clock::time_point at{std::chrono::milliseconds(1'780'000'000'000 + number * 500)};
    return files::RecordingRow(at, number, 0, samples, 0);
}

// Frame `number` as the session tests and their second process both write
// it: the number in the samples, so that a frame out of order shows, and
// sample 7 missing.
inline std::vector<std::int16_t> SessionFrame(long number)
{
    std::vector<std::int16_t> samples(513);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((number * 7 + static_cast<long>(i)) % 256);
    samples[7] = -1;
    return samples;
}
