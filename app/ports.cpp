// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ports.h"

#include "files/settings.h"
#include "values/record.h"

#include <QCoreApplication>

#include <algorithm>

namespace app {
namespace {

QString key(int port)
{
    return QStringLiteral("ports/COM%1").arg(port);
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

void LoadStoredChoices(boardlink::PortMap& map)
{
    const QSettings s = files::OpenSettings();
    for (int port : kPorts)
        map.setStored(port, s.value(key(port)).toString().toStdString());
}

void StoreChoice(int port, const QString& device)
{
    QSettings s = files::OpenSettings();
    if (device.isEmpty())
        s.remove(key(port));
    else
        s.setValue(key(port), device);
}

bool StoredReopen()
{
    return files::StoredFlag(files::OpenSettings().value(QStringLiteral("ports/reopen")), false);
}

void StoreReopen(bool on)
{
    QSettings s = files::OpenSettings();
    s.setValue(QStringLiteral("ports/reopen"), on);
}

QString PortToolTip(int port, const boardlink::PortState& state, std::optional<int> missingSamples)
{
    QString tip = QCoreApplication::translate("app", "COM%1 is %2 (%3).")
                      .arg(QString::number(port), text(state.device), text(state.source));
    if (!state.lost.empty())
        tip += QCoreApplication::translate("app", "\nLost: %1.").arg(text(state.lost));
    if (state.open)
        tip += QCoreApplication::translate("app", "\nOpen: %1%2.")
                   .arg(text(state.settings),
                        state.back.empty() ? QString() : QStringLiteral(" (") + text(state.back) + QLatin1Char(')'));
    else if (!state.failure.empty())
        tip += QCoreApplication::translate("app", "\nNot open: %1.").arg(text(state.failure));
    else
        tip += QCoreApplication::translate("app", "\nCheck COM%1 to open %2.")
                   .arg(QString::number(port), text(state.device));
    if (state.open && missingSamples) {
        if (*missingSamples == 0)
            tip += QCoreApplication::translate("app", "\nThe last cycle got the board's whole answer.");
        else
            tip += QCoreApplication::translate("app", "\nNo answer in the last cycle: %1 of %2 samples missing.")
                       .arg(*missingSamples)
                       .arg(values::kSamples);
    }
    tip += QCoreApplication::translate("app", "\nRight-click to choose the device.");
    return tip;
}

int CyclePort(const boardlink::PortStatus& status)
{
    for (int port : kPorts)
        if (const boardlink::PortState state = status.portState(port); state.open || !state.lost.empty())
            return port;
    return 0;
}

QString FrameNote(int port, const boardlink::PortState& state, int missing, int suspect)
{
    if (missing == 0 && suspect == 0)
        return QString();
    const QString of = QCoreApplication::translate("app", "%1 of %2 samples missing")
                           .arg(QString::number(missing), QString::number(values::kSamples));
    if (port == 0)
        return QCoreApplication::translate("app", "No port open: %1").arg(of);
    if (!state.open)
        return QStringLiteral("COM%1: %2: %3").arg(QString::number(port), text(state.lost), of);
    if (suspect > 0)
        return QCoreApplication::translate("app", "COM%1: answer out of step, frame not whole").arg(port);
    if (missing == values::kSamples)
        return QCoreApplication::translate("app", "No answer from COM%1 (%2): %3")
            .arg(QString::number(port), text(state.device), of);
    return QStringLiteral("COM%1: %2").arg(QString::number(port), of);
}

QString DeviceLabel(const boardlink::SerialDevice& device)
{
    QString label = text(device.path);
    if (!device.target.empty())
        label += QStringLiteral(" \u2192 ") + text(device.target);
    return label;
}

QString ListPortsText(const std::vector<boardlink::SerialDevice>& devices,
                      const std::vector<std::pair<int, boardlink::Mapping>>& ports)
{
    QString out = QCoreApplication::translate("app", "Serial devices:\n");
    if (devices.empty())
        out += QCoreApplication::translate("app", "  none found (a USB adapter shows here once plugged in)\n");
    for (const auto& d : devices) {
        out += QStringLiteral("  ") + DeviceLabel(d);
        for (const auto& [port, mapping] : ports)
            if (boardlink::SameDevice(mapping.device, d.path))
                out += QStringLiteral("  [COM%1]").arg(port);
        out += QStringLiteral("\n    ");
        if (!d.problem.empty())
            out += QCoreApplication::translate("app", "cannot be opened: ") + text(d.problem);
        else
            out += QCoreApplication::translate("app", "this user may open it");
        out += QLatin1Char('\n');
    }
    out += QCoreApplication::translate("app", "Ports:\n");
    for (const auto& [port, mapping] : ports) {
        out += QStringLiteral("  COM%1 -> %2 (%3)")
                   .arg(QString::number(port), text(mapping.device), text(boardlink::SourceText(mapping.source, port)));
        if (const std::string problem = boardlink::DeviceProblem(mapping.device); !problem.empty())
            out += QStringLiteral(": ") + text(problem);
        out += QLatin1Char('\n');
    }
    // How to use what was found, with a device that is there (one this user may open, if any).
    const auto usable = std::find_if(devices.begin(), devices.end(), [](const auto& d) { return d.problem.empty(); });
    if (!devices.empty())
        out += QCoreApplication::translate("app", "To use a device for one run:\n  korvane-scope --port COM4=%1\n")
                   .arg(text((usable != devices.end() ? *usable : devices.front()).path));
    return out;
}

} // namespace app
