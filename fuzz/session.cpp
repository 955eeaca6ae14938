// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A session (.sr) opened as a recording: refused with a reason, or read a
// frame at a time, every frame taken whole and in counts.
//
// An input that starts as a zip does is the file itself. Any other is made
// into an archive first, so that the mutations reach the reading of the
// metadata and the samples rather than stop at the zip's checksums: its
// first byte says how many analog files to cut the samples into (its low two
// bits), whether they are named in reverse order (0x10) and whether the
// version file is left out (0x20); the metadata follows up to a NUL, and the
// rest is the samples.

#include "files/session.h"
#include "files/recording_reader.h"
#include "fuzz/frame_checks.h"
#include "fuzz/input_file.h"
#include "fuzz/require.h"

#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

std::unique_ptr<fuzz::InputFile> raw;
std::unique_ptr<QTemporaryDir> folder;

void add(zip_t* archive, const std::string& name, const std::uint8_t* data, std::size_t size)
{
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    fuzz::Require(source != nullptr, "an entry's source is made");
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        fuzz::Require(false, "an entry is added");
    }
    // Stored: the deflating would take most of a run's time.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

// The archive the input describes, written to a file of its own.
QString archiveOf(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder->filePath(QStringLiteral("made.sr"));
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    fuzz::Require(archive != nullptr, "an archive is made");
    const std::uint8_t shape = size > 0 ? data[0] : 0;
    const std::uint8_t* const end = data + size;
    const std::uint8_t* at = std::min(data + 1, end);
    const std::uint8_t* const nul = std::find(at, end, std::uint8_t{0});
    static const std::uint8_t version[] = {'2', '\n'};
    if (!(shape & 0x20))
        add(archive, "version", version, sizeof version);
    add(archive, "metadata", at, static_cast<std::size_t>(nul - at));
    at = std::min(nul + 1, end);
    const int pieces = 1 + (shape & 3);
    const std::size_t each = static_cast<std::size_t>(end - at) / static_cast<std::size_t>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const std::size_t length = i + 1 < pieces ? each : static_cast<std::size_t>(end - at);
        const int number = shape & 0x10 ? pieces - i : i + 1;
        add(archive, "analog-1-1-" + std::to_string(number), at, length);
        at += length;
    }
    fuzz::Require(zip_close(archive) == 0, "an archive is written");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    raw = std::make_unique<fuzz::InputFile>();
    folder = std::make_unique<QTemporaryDir>();
    fuzz::Require(folder->isValid(), "a temporary folder can be made");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    QString path;
    if (size >= 4 && std::equal(data, data + 4, "PK\x03\x04")) {
        raw->write(data, size);
        path = raw->path();
    } else {
        path = archiveOf(data, size);
    }

    files::SessionReader session;
    if (session.open(path).ok()) {
        const files::SessionOptions& options = session.options();
        Require(std::isfinite(options.calibration.gain) && options.calibration.gain != 0, "the gain is a factor");
        Require(std::isfinite(options.calibration.offset), "the offset is a number");
        Require(options.samplerateHz < 1'000'000'000'000'000'000ull, "the rate is one a clock can have");
    }

    files::RecordingReader reader;
    const panel::Outcome opened = reader.open(path);
    if (!opened.ok()) {
        Require(!opened.message().isEmpty(), "a session refused says why");
        return 0;
    }
    values::Frame frame;
    long last = 0;
    while (reader.next(frame)) {
        fuzz::RequireWholeFrameShape(frame);
        Require(frame.number > last, "a session's frames are numbered by their place");
        last = frame.number;
    }
    return 0;
}
