// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window fed from elsewhere: which source its frames are from,
// and a start afresh when another source is followed.

#include "analysis/qt/window.h"

namespace analysis {

void AnalysisWindow::setSource(const QString& name)
{
    source_ = name;
    viewer_.setSource(name.toStdString());
    updateHistoryText();
}

// A name a file may take: the source's path steps joined by "-", "lab/a" as "lab-a-history.csv".
QString AnalysisWindow::exportName(const QString& name) const
{
    if (source_.isEmpty())
        return name;
    QString prefix = source_;
    for (QChar& c : prefix)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('-');
    return prefix + QLatin1Char('-') + name;
}

// The frames go through the viewer one by one, as they came, so that the
// trigger and the mean see them as they would have; the views are drawn once, at the end.
void AnalysisWindow::startAfresh(std::span<const files::RecordedFrame> frames)
{
    viewer_.restart();
    overlays_.clearPersistence();
    for (const files::RecordedFrame& f : frames)
        if (viewer_.take(f.at, f.number, f.samples, f.suspect.value_or(0)).shown)
            overlays_.shown(viewer_.drawn());
    refillWaterfall();
    showTriggerState();
    redraw();
    historyMoved();
}

std::optional<AnalysisWindow::KeptReference> AnalysisWindow::keptReference() const
{
    if (!referenceFrame_)
        return std::nullopt;
    return KeptReference{*referenceFrame_, referencePath_};
}

void AnalysisWindow::setKeptReference(const std::optional<KeptReference>& kept)
{
    if (kept)
        showReference(kept->frame, kept->path);
    else
        clearReference();
}

} // namespace analysis
