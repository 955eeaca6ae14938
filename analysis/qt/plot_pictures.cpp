// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/plot_pictures.h"

#include "plot/picture_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QWidget>

namespace analysis {
namespace {

constexpr int kLineMargin = 4;

} // namespace

PlotPicture::PlotPicture(QWidget* view, QString line)
    : view_(view),
      line_(std::move(line))
{
}

int PlotPicture::lineHeight() const
{
    return line_.isEmpty() ? 0 : view_->fontMetrics().height() + 2 * kLineMargin;
}

QSize PlotPicture::size() const
{
    return view_->size() + QSize(0, lineHeight());
}

void PlotPicture::paintLine(QPainter& painter) const
{
    if (line_.isEmpty())
        return;
    const QRect strip(0, view_->height(), view_->width(), lineHeight());
    painter.fillRect(strip, view_->palette().base());
    painter.setPen(view_->palette().text().color());
    painter.setFont(view_->font());
    painter.drawText(strip.adjusted(kLineMargin, 0, -kLineMargin, 0), Qt::AlignLeft | Qt::AlignVCenter, line_);
}

QImage PlotPicture::image() const
{
    const qreal dpr = view_->devicePixelRatioF();
    QImage image(size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(view_->palette().base().color());
    QPainter painter(&image);
    painter.drawPixmap(0, 0, view_->grab());
    paintLine(painter);
    return image;
}

void PlotPicture::paint(QPainter& painter) const
{
    painter.fillRect(QRect(QPoint(0, 0), size()), view_->palette().base());
    view_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    paintLine(painter);
}

PlotPictureMenu::PlotPictureMenu(QWidget* view, QString name, Hooks hooks)
    : QObject(view),
      view_(view),
      name_(std::move(name)),
      hooks_(std::move(hooks))
{
    setObjectName(name_ + QStringLiteral("Picture"));
}

void PlotPictureMenu::show(const QPoint& global)
{
    QMenu menu(view_);
    menu.addAction(tr("Save picture…"), this, &PlotPictureMenu::save);
    menu.addAction(tr("Copy picture"), this, &PlotPictureMenu::copy);
    menu.exec(global);
}

void PlotPictureMenu::save()
{
    const QString path = hooks_.choose(name_);
    if (path.isEmpty())
        return;
    const PlotPicture picture(view_, hooks_.frameLine());
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    QString error;
    if (!plot::WritePictureFile(
            path, svg ? QImage() : picture.image(), picture.size(), [&](QPainter& p) { picture.paint(p); }, &error))
        hooks_.message(tr("Could not write %1: %2.").arg(path, error));
}

void PlotPictureMenu::copy()
{
    QGuiApplication::clipboard()->setImage(PlotPicture(view_, hooks_.frameLine()).image());
}

} // namespace analysis

#include "moc_plot_pictures.cpp"
