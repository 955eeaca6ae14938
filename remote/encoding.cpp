// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/encoding.h"

#include "analysis/measure.h"
#include "analysis/setup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace remote {

namespace {

template <typename T> void AppendLittleEndian(std::string& out, T value)
{
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

std::string Samples(std::span<const std::int16_t> samples, WaveFormat format, const analysis::Calibration& cal)
{
    std::string out;
    for (const std::int16_t s : samples) {
        const bool missing = s == analysis::kMissingSample;
        switch (format) {
        case WaveFormat::Byte: out += static_cast<char>(s < 0 ? 0 : std::min<int>(s, 255)); break;
        case WaveFormat::Word: AppendLittleEndian<std::int16_t>(out, missing ? -1 : s); break;
        case WaveFormat::Real:
            AppendLittleEndian<float>(
                out, missing ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(cal.value(s)));
            break;
        case WaveFormat::Ascii:
            if (!out.empty())
                out += ',';
            out += std::to_string(missing ? -1 : s);
            break;
        }
    }
    return out;
}

} // namespace

std::string Block(std::string_view bytes)
{
    const std::string length = std::to_string(bytes.size());
    // Appended, not added to a literal in front: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    return std::string("#").append(std::to_string(length.size())).append(length).append(bytes);
}

std::string NumberAnswer(double value)
{
    return std::isfinite(value) ? analysis::NumberText(value) : std::string(kNotANumber);
}

std::string StringAnswer(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string WaveformAnswer(std::span<const std::int16_t> samples, WaveFormat format, const analysis::Calibration& cal)
{
    const std::string bytes = Samples(samples, format, cal);
    return format == WaveFormat::Ascii ? bytes : Block(bytes);
}

std::string PreambleAnswer(const Frame& frame, double rateHz, const analysis::Calibration& cal)
{
    const double step = rateHz > 0 ? 1 / rateHz : std::numeric_limits<double>::quiet_NaN();
    return std::to_string(frame.samples.size()) + "," + NumberAnswer(step) + "," + NumberAnswer(cal.gain) + "," +
        NumberAnswer(cal.offset) + "," + std::to_string(frame.number) + "," + std::to_string(frame.missing) + "," +
        std::to_string(frame.suspect);
}

} // namespace remote
