// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/controls.h"

#include "plot/widget.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace app {

QRect PixelRect(const Control& c)
{
    return QRect(c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel, c.height / kTwipsPerPixel);
}

QString ButtonToolTip(const Control& c)
{
    if (!c.help)
        return QString();
    const QString caption = QString::fromLatin1(c.caption), help = QCoreApplication::translate("app::Controls", c.help);
    return c.shortcut ? QStringLiteral("%1 (%2)\n%3").arg(caption, QLatin1String(c.shortcut), help)
                      : QStringLiteral("%1\n%2").arg(caption, help);
}

QByteArray ControlsJson()
{
    static const char* const kinds[] = {"surface", "button", "check box", "text field", "label", "combo box"};
    auto rect = [](const QRect& r) {
        return QJsonObject{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
    };
    QJsonArray controls;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const Control& c = kControls[i];
        QJsonObject o{{"name", c.name},
                      {"kind", kinds[static_cast<int>(c.kind)]},
                      {"tab", static_cast<int>(i)},
                      {"rect", rect(PixelRect(c))}};
        if (c.caption)
            o.insert("caption", c.caption);
        if (c.kind == ControlKind::Surface) {
            const int b = plot::PlotWidget::kBorder;
            o.insert("inner", rect(PixelRect(c).adjusted(b, b, -b, -b)));
            o.insert("unit_x", plot::PlotWidget::kUnitX);
        }
        controls.append(o);
    }
    const QJsonObject window{
        {"width", kWindowWidth / kTwipsPerPixel}, {"height", kWindowHeight / kTwipsPerPixel}, {"controls", controls}};
    return QJsonDocument(window).toJson(QJsonDocument::Indented);
}

} // namespace app
