// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/export.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace files {

QByteArray SamplesCsv(const values::Stores& stores)
{
    QByteArray csv("sample,value\n");
    for (int i = 0; i < values::kSamples; ++i)
        csv += QByteArray::number(i) + ',' + stores.AcquiredSamples[i].text().toLatin1() + '\n';
    return csv;
}

QByteArray SpectrumCsv(const values::Stores& stores)
{
    QByteArray csv("bin,magnitude\n");
    for (int k = 1; k <= values::kBins; ++k)
        csv += QByteArray::number(k) + ',' + values::doubleText(stores.Magnitude[k]).toLatin1() + '\n';
    return csv;
}

panel::Outcome WriteExport(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(text) != text.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return panel::Outcome::Failed(
            QCoreApplication::translate("files", "Could not write %1: %2.").arg(path, reason));
    }
    return panel::Outcome::Done();
}

} // namespace files
