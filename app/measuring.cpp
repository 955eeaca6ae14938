// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/measuring.h"

#include "app/capture.h"
#include "app/command_line.h"
#include "app/say.h"
#include "files/recording_reader.h"
#include "files/reference_file.h"

#include <QCoreApplication>

namespace app {

std::variant<std::vector<std::int16_t>, QString> MaskReference(const analysis::Setup& setup)
{
    if (!setup.mask.tolerance)
        return std::vector<std::int16_t>{};
    if (setup.reference.empty())
        return QCoreApplication::translate("app",
                                           "the setup's [mask] holds frames to a reference, and its [display] "
                                           "names none (reference = FILE)");
    values::Frame frame;
    if (const panel::Outcome read = files::ReadReference(QString::fromStdString(setup.reference), frame); !read.ok())
        return read.message();
    return std::vector<std::int16_t>(frame.samples.begin(), frame.samples.end());
}

TableRows::TableRows(const MeasureRequest& request)
    : table_(request.quantities, request.setup, request.reference)
{
}

bool TableRows::open(const QString& path)
{
    const panel::Outcome opened = file_.open(path, QByteArray::fromStdString(table_.header()));
    if (!opened.ok())
        Say(opened.message());
    failed_ = !opened.ok();
    return opened.ok();
}

void TableRows::takeFrame(const values::Frame& frame)
{
    if (failed_)
        return;
    const panel::Outcome written = file_.append(QByteArray::fromStdString(table_.row(frame)));
    if (!written.ok()) {
        Say(written.message());
        failed_ = true;
    }
}

FrameVerdicts::FrameVerdicts(const MeasureRequest& request)
    : table_({}, request.setup, request.reference)
{
}

bool SaidFailures(const analysis::LimitCheck& check)
{
    if (check.failed() > 0)
        Say(QCoreApplication::translate("app", "%1 of %2 whole frames failed the limits or the mask")
                .arg(QString::number(check.failed()), QString::number(check.tested())));
    return check.failed() > 0;
}

int MeasureRecording(const QString& path, const MeasureRequest& request, const QString& output)
{
    files::RecordingReader reader;
    if (const panel::Outcome opened = reader.open(path); !opened.ok()) {
        Say(opened.message());
        return kUsageError;
    }
    TableRows rows(request);
    if (!rows.open(output))
        return kCaptureWritingFailed;
    FrameTally tally;
    for (values::Frame frame; !rows.failed() && reader.next(frame);) {
        rows.takeFrame(frame);
        tally.takeFrame(frame);
    }
    if (const QString skipped = reader.skippedText(); !skipped.isEmpty())
        Say(path + QStringLiteral(": ") + skipped);
    SaidTally(tally);
    const bool failedFrames = SaidFailures(rows.check());
    if (rows.failed())
        return kCaptureWritingFailed;
    if (!reader.error().isEmpty()) {
        Say(files::StoppedText(path, reader.error()));
        return kUsageError;
    }
    return failedFrames ? kCaptureFailedLimits : 0;
}

} // namespace app
