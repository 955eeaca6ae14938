// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace plot {

// A picture written to `path` whole or not at all: an SVG drawing of `size`
// painted by `paint` when the name ends in ".svg" (any case), else `png` as a
// PNG image. False with the reason in `error` when it could not be written.
bool WritePictureFile(const QString& path, const QImage& png, QSize size, const std::function<void(QPainter&)>& paint,
                      QString* error);

} // namespace plot
