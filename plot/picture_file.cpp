// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/picture_file.h"

#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace plot {

bool WritePictureFile(const QString& path, const QImage& png, QSize size, const std::function<void(QPainter&)>& paint,
                      QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Korvane Scope"));
        QPainter p(&svg);
        paint(p);
    } else if (!png.save(&file, "PNG")) {
        *error = file.errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace plot
