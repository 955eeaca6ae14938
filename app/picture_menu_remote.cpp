// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Remote control…" on the plot's menu: where it listens asked for, checked
// and kept, so that the next run listens there too until it is stopped.

#include "analysis/qt/axes.h"
#include "app/dialogs.h"
#include "app/picture_menu.h"
#include "files/settings.h"

#include <QSettings>

namespace app {
namespace {

const QString kRemoteKey = QStringLiteral("remote/address");

} // namespace

void PictureMenu::chooseRemote()
{
    const QString given = dialogs_.askText(
        tr("Remote control"), tr("Let scripts drive the scope by SCPI at [ADDRESS:]PORT (5025: this machine only)"));
    if (given.trimmed().isEmpty() || !remote_.start)
        return;
    const auto address = remote::ParseAddress(given.trimmed().toStdString(), analysis::WindowTranslator());
    if (const auto* wrong = std::get_if<std::string>(&address)) {
        dialogs_.message(QString::fromStdString(*wrong), QString());
        return;
    }
    if (const QString refused = remote_.start(std::get<remote::Address>(address)); !refused.isEmpty()) {
        dialogs_.message(refused, QString());
        return;
    }
    files::OpenSettings().setValue(kRemoteKey, given.trimmed());
}

void StopRemote(const PictureMenu::Remote& remote)
{
    if (remote.stop)
        remote.stop();
    files::OpenSettings().remove(kRemoteKey);
}

std::optional<remote::Address> KeptRemoteAddress()
{
    const QString kept = files::OpenSettings().value(kRemoteKey).toString();
    if (kept.isEmpty())
        return std::nullopt;
    const auto address = remote::ParseAddress(kept.toStdString());
    if (const auto* at = std::get_if<remote::Address>(&address))
        return *at;
    return std::nullopt;
}

} // namespace app
