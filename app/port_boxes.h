// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/board.h"
#include "link/devices.h"
#include "link/port_selection.h"
#include "link/port_status.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QTimer;

namespace app {

class Actions;
class Cycle;
class ValueCheckBox;
struct Dialogs;

// Where the devices for a port's context menu come from, and where a choice
// goes (an empty device: "Default"). No menu without them.
struct PortChoices {
    std::function<std::vector<boardlink::SerialDevice>()> list;
    std::function<void(int port, const std::string& device)> choose;
};

// The port boxes, Check1 (COM4) and Check2 (COM3): their clicks, what port
// selection sets and says through them, their tooltips (where each port leads,
// whether it is open, whether the board answered the last cycle), their
// device menus, and reopening the open port's device once it is back after it
// went away.
class PortBoxes : public QObject, public boardlink::PortControls {
    Q_OBJECT
public:
    PortBoxes(boardlink::Board& board, boardlink::PortStatus& status, ValueCheckBox* com4, ValueCheckBox* com3,
              Cycle& cycle, Actions& actions, const Dialogs& dialogs, QObject* parent = nullptr);

    void setChoices(PortChoices choices) { choices_ = std::move(choices); }

    // The load event's part: the port opened as the program starts.
    void open();

    // How many samples the last cycle missed; none: no cycle since the plot was redrawn.
    void setLastMissing(std::optional<int> missing);
    void updateToolTips();

    // Off unless asked for: the port opens at load and on a click.
    void setReopen(bool on);
    bool reopens() const;

    // boardlink::PortControls
    int boxValue(boardlink::Box box) const override;
    void setBoxValue(boardlink::Box box, int value) override;
    void showMessage(const std::string& text) override;

private:
    ValueCheckBox* box(boardlink::Box b) const;
    void switchPort(boardlink::Box b);
    void showDeviceMenu(int port, const QPoint& at);
    void addDeviceEntries(QMenu* menu, int port);
    void addReopenEntry(QMenu* menu);
    void chooseOtherDevice(int port);
    void tryReopen();

    boardlink::Board& board_;
    boardlink::PortStatus& status_;
    ValueCheckBox* com4_ = nullptr;
    ValueCheckBox* com3_ = nullptr;
    Cycle& cycle_;
    Actions& actions_;
    const Dialogs& dialogs_;
    PortChoices choices_;
    std::optional<int> lastMissing_;
    QTimer* reopenTimer_ = nullptr;
};

} // namespace app
