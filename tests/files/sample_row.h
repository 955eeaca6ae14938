// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"

#include <vector>

// Frame `number` as the recording tests and their second process both write
// it: a fixed time, the number in the samples too, so that rows out of order
// or from another frame show.
inline values::Frame SampleFrame(long number)
{
    values::Frame frame;
    for (std::size_t i = 0; i < frame.samples.size(); ++i)
        frame.samples[i] = static_cast<std::int16_t>((number * 7 + static_cast<long>(i)) % 256);
    frame.at = std::chrono::system_clock::time_point{std::chrono::milliseconds(1'780'000'000'000 + number * 500)};
    frame.number = number;
    return frame;
}

// Its row.
inline QByteArray SampleRow(long number)
{
    return files::RecordingRow(SampleFrame(number));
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
