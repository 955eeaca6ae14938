// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window fed from elsewhere: which source its frames are from,
// and a start afresh when another source is followed.

#include "analysis/qt/window.h"

namespace analysis {

void AnalysisWindow::setSource(const QString& name)
{
    bench_.setSource(name.toStdString());
}

// A name a file may take: the source's path steps joined by "-", "lab/a" as "lab-a-history.csv".
QString AnalysisWindow::exportName(const QString& name) const
{
    if (source().isEmpty())
        return name;
    QString prefix = source();
    for (QChar& c : prefix)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('-');
    return prefix + QLatin1Char('-') + name;
}

// The frames go through the trigger and the mean one by one, as they came,
// so that they see them as they would have; the views are drawn once, at the end.
void AnalysisWindow::startAfresh(std::span<const values::Frame> frames)
{
    const Bench::Batch batch(bench_);
    bench_.restart();
    for (const values::Frame& f : frames)
        bench_.retake(f);
    bench_.retaken();
}

} // namespace analysis
