// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

class QPainter;
class QPoint;
class QWidget;

namespace analysis {

// One of the window's plots as a picture: the view as it stands (its axes and
// their units, the cursors, the trigger's marks), with the frame's line under
// it so that the picture says which frame it is.
class PlotPicture {
public:
    PlotPicture(QWidget* view, QString line);
    // At the screen's density, for a PNG file or the clipboard.
    QImage image() const;
    // In the view's own pixels, for an SVG drawing of size().
    void paint(QPainter& painter) const;
    QSize size() const;

private:
    int lineHeight() const;
    void paintLine(QPainter& painter) const;

    QWidget* view_;
    QString line_;
};

// "Save picture…" and "Copy picture" on a plot's context menu.
class PlotPictureMenu : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The frame's line to put under the picture.
        std::function<QString()> frameLine;
        // Where to save, from a suggested file name; empty: cancelled.
        std::function<QString(const QString& suggested)> choose;
        std::function<void(const QString& text)> message;
    };
    // `name`: what the plot is ("trace"), the file name suggested and, with
    // "Picture", the menu's object name ("tracePicture").
    PlotPictureMenu(QWidget* view, QString name, Hooks hooks);

    void show(const QPoint& global);
    void save();
    void copy();

private:
    QWidget* view_;
    QString name_;
    Hooks hooks_;
};

} // namespace analysis
