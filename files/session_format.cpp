// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigrok sessions (session.h) as a row of the table: frames to counts and back.

#include "files/formats.h"

#include <QCoreApplication>

#include "values/frame_check_text.h"

#include <unistd.h>

namespace files {

namespace {

// A session is replaced whatever the capture: an archive cannot be added to.
class SessionFileWriter : public FrameWriter {
public:
    panel::Outcome open(const QString& path, const WriteOptions& options) override
    {
        return writer_.open(path, options.channel);
    }
    panel::Outcome append(const RecordedFrame& frame) override { return writer_.append(frame.samples); }
    panel::Outcome close() override { return writer_.close(); }

private:
    SessionWriter writer_;
};

// A session's frames, back in counts; it keeps no time, number or suspect
// count, so a frame's number is its place.
class SessionFileReader : public FrameReader {
public:
    panel::Outcome open(const QString& path, int fd) override
    {
        ::close(fd); // libzip opens it by its name
        return reader_.open(path);
    }
    bool next(RecordedFrame& frame) override;
    qint64 bytesRead() const override { return reader_.bytesRead(); }
    qint64 totalBytes() const override { return reader_.totalBytes(); }

private:
    SessionReader reader_;
    long frameNumber_ = 0;
};

bool SessionFileReader::next(RecordedFrame& frame)
{
    const char* form = QT_TRANSLATE_NOOP("files", "frame %1 (%2)");
    std::vector<float> kept;
    const Calibration& c = reader_.options().calibration;
    while (!stopNow() && reader_.next(kept)) {
        ++frameNumber_;
        frame = RecordedFrame{};
        frame.number = frameNumber_;
        frame.samples.resize(kept.size());
        bool counts = true;
        for (std::size_t i = 0; i < kept.size() && counts; ++i) {
            const std::optional<std::int16_t> count = CountOfValue(kept[i], c);
            counts = count.has_value();
            frame.samples[i] = count.value_or(0);
            frame.missing += count == -1;
        }
        if (!counts) {
            skip(form, frameNumber_, QCoreApplication::translate("files", "a value that is not a count from 0 to 255"));
            continue;
        }
        if (const values::FrameFault fault = values::CheckFrame(frame.samples, frame.number, frame.missing, 0);
            fault != values::FrameFault::None) {
            skip(form, frameNumber_, values::FrameFaultText(fault));
            continue;
        }
        return true;
    }
    error_ = reader_.error();
    return false;
}

} // namespace

extern const FormatRow kSessionFormat = {
    "sr",
    ".sr",
    QT_TRANSLATE_NOOP("files", "sigrok session"),
    QT_TRANSLATE_NOOP("files",
                      "a sigrok session: one analog channel in counts, or in --setup's calibration, the "
                      "frames one after another, NaN where a sample is missing"),
    QT_TRANSLATE_NOOP("files", "a session is an archive, written whole at the end"),
    "PK\x03\x04", // a zip archive
    [] { return std::unique_ptr<FrameWriter>(std::make_unique<SessionFileWriter>()); },
    [] { return std::unique_ptr<FrameReader>(std::make_unique<SessionFileReader>()); },
};

} // namespace files
