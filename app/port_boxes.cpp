// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/port_boxes.h"

#include "app/actions.h"
#include "app/check_box.h"
#include "app/cycle.h"
#include "app/dialogs.h"
#include "app/ports.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace app {

PortBoxes::PortBoxes(boardlink::Board& board, boardlink::PortStatus& status, ValueCheckBox* com4, ValueCheckBox* com3,
                     Cycle& cycle, Actions& actions, const Dialogs& dialogs, QObject* parent)
    : QObject(parent),
      board_(board),
      status_(status),
      com4_(com4),
      com3_(com3),
      cycle_(cycle),
      actions_(actions),
      dialogs_(dialogs),
      reopenTimer_(new QTimer(this))
{
    for (auto [b, port] : {std::pair{boardlink::Box::Com4, 4}, std::pair{boardlink::Box::Com3, 3}}) {
        QAction* click =
            actions_.add(box(b)->text(), Actions::Held | Actions::Dialog, [this, b = b] { switchPort(b); });
        connect(box(b), &QCheckBox::clicked, click, [click] { click->trigger(); });
        box(b)->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box(b), &QWidget::customContextMenuRequested, this,
                [this, b = b, port = port](const QPoint& at) { showDeviceMenu(port, box(b)->mapToGlobal(at)); });
    }
    com4_->showValue(1);
    com3_->showValue(0);
    reopenTimer_->setInterval(250);
    connect(reopenTimer_, &QTimer::timeout, this, &PortBoxes::tryReopen);
}

void PortBoxes::open()
{
    boardlink::OpenAtStartup(board_, *this);
    updateToolTips();
}

ValueCheckBox* PortBoxes::box(boardlink::Box b) const
{
    return b == boardlink::Box::Com4 ? com4_ : com3_;
}

// A switch can wait at its message box, and it sets the boxes (running this
// again) from inside itself: the outermost run is the operation.
void PortBoxes::switchPort(boardlink::Box b)
{
    boardlink::SwitchPort(board_, *this, b);
    updateToolTips();
}

int PortBoxes::boxValue(boardlink::Box b) const
{
    return box(b)->value();
}

void PortBoxes::setBoxValue(boardlink::Box b, int value)
{
    box(b)->showValue(value);
    // A value set from code raises the box's click, as a user's click does,
    // and it has run when this returns.
    actions_.run(Actions::Dialog, [this, b] { switchPort(b); });
}

void PortBoxes::showMessage(const std::string& text)
{
    QStringList details;
    for (const std::string& failure : status_.takeOpenFailures())
        details << QString::fromStdString(failure);
    dialogs_.message(QString::fromStdString(text), details.join(QLatin1Char('\n')));
}

void PortBoxes::setLastMissing(std::optional<int> missing)
{
    lastMissing_ = missing;
}

void PortBoxes::updateToolTips()
{
    com4_->setToolTip(PortToolTip(4, status_.portState(4), lastMissing_));
    com3_->setToolTip(PortToolTip(3, status_.portState(3), lastMissing_));
}

void PortBoxes::setReopen(bool on)
{
    if (on)
        reopenTimer_->start();
    else
        reopenTimer_->stop();
}

bool PortBoxes::reopens() const
{
    return reopenTimer_->isActive();
}

// Never during a cycle or an operation (a message box may wait): the port
// comes back between them, with the boxes as they are.
void PortBoxes::tryReopen()
{
    if (cycle_.state() != Cycle::State::Idle || !status_.lost())
        return;
    if (status_.reopen())
        updateToolTips();
}

// The devices there are and "Default"; a choice is kept and used from the
// next open on (checking the box opens it).
void PortBoxes::showDeviceMenu(int port, const QPoint& at)
{
    if (!choices_.list || !choices_.choose)
        return;
    QMenu menu(com4_->window()); // inside the window: input to it waits during a cycle
    menu.setObjectName(QStringLiteral("DeviceMenu"));
    addDeviceEntries(&menu, port);
    menu.addSeparator();
    addReopenEntry(&menu);
    menu.setToolTipsVisible(true);
    menu.exec(at);
}

void PortBoxes::addDeviceEntries(QMenu* menu, int port)
{
    const boardlink::PortState state = status_.portState(port);
    const bool chosen = state.source == boardlink::SourceText(boardlink::Source::Stored, port);
    auto choose = [this, port](const std::string& path) {
        choices_.choose(port, path);
        updateToolTips();
    };
    for (const boardlink::SerialDevice& device : choices_.list()) {
        QAction* a = actions_.add(
            DeviceLabel(device), Actions::Plain, [choose, path = device.path] { choose(path); }, menu);
        a->setCheckable(true);
        a->setChecked(chosen && state.device == device.path);
        if (!device.problem.empty())
            a->setToolTip(QString::fromStdString(device.problem));
        menu->addAction(a);
    }
    menu->addSeparator();
    menu->addAction(actions_.add(
        tr("Other device\u2026"), Actions::Held, [this, port] { chooseOtherDevice(port); }, menu));
    QAction* byDefault = actions_.add(
        tr("Default"), Actions::Plain, [choose] { choose({}); }, menu);
    byDefault->setCheckable(true);
    byDefault->setChecked(!chosen);
    menu->addAction(byDefault);
}

void PortBoxes::addReopenEntry(QMenu* menu)
{
    // The entry shows the state as it is, and choosing it turns it over.
    QAction* reopen = actions_.add(
        tr("Reopen when the device returns"), Actions::Plain,
        [this] {
            const bool on = !reopens();
            setReopen(on);
            StoreReopen(on);
        },
        menu);
    reopen->setCheckable(true);
    reopen->setChecked(reopens());
    reopen->setToolTip(tr("When the open port's device goes away (an adapter pulled, a board reset), open it "
                          "again as soon as it is back, with the same settings."));
    menu->addAction(reopen);
}

// A path typed by hand: a character device, or a link to one. Asked outside
// any operation ("Auto" acquires meanwhile), as a device chosen from the list
// is taken at any time.
void PortBoxes::chooseOtherDevice(int port)
{
    const QString path =
        dialogs_.askText(tr("Other device"), tr("The device of COM%1, e.g. /dev/korvane-board:").arg(port)).trimmed();
    if (!path.isEmpty()) {
        if (const std::string why = boardlink::NotADevice(path.toStdString()); !why.empty())
            dialogs_.message(
                tr("%1 cannot be COM%2: %3.").arg(path, QString::number(port), QString::fromStdString(why)), QString());
        else
            choices_.choose(port, path.toStdString());
    }
    updateToolTips();
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_port_boxes.cpp"
