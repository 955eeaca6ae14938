// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording as a file (or anything else a person may open as one): refused
// with a reason, or read a frame at a time, every frame taken whole, every
// row not taken counted, and the bytes read never more than the file holds.

#include "files/recording_reader.h"
#include "fuzz/frame_checks.h"
#include "fuzz/input_file.h"
#include "fuzz/require.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<fuzz::InputFile> input;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    input = std::make_unique<fuzz::InputFile>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    input->write(data, size);
    files::RecordingReader reader;
    const panel::Outcome opened = reader.open(input->path());
    if (!opened.ok()) {
        Require(!opened.message().isEmpty(), "a file refused says why");
        return 0;
    }
    const auto lines = std::count(data, data + size, '\n') + 1;
    long frames = 0;
    values::Frame frame;
    while (reader.next(frame)) {
        fuzz::RequireWholeFrameShape(frame);
        ++frames;
        Require(reader.bytesRead() <= reader.totalBytes(), "no more bytes read than the file holds");
    }
    Require(reader.bufferBytes() <= 2 * (files::RecordingReader::kBufferBytes + files::RecordingReader::kLongestLine),
            "the buffers stay their size");
    const bool session = size >= 4 && std::equal(data, data + 4, "PK\x03\x04");
    Require(session || frames + reader.skipped() <= lines, "no more rows read or skipped than the file has lines");
    Require((reader.skipped() == 0) == reader.skippedText().isEmpty(), "skipped rows are said, and only then");
    return 0;
}
