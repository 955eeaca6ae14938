// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/acquisition.h"
#include "mqtt/subscriber.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;

namespace analysis {
class AnalysisWindow;
}

namespace app {

// korvane-scope --subscribe: the analysis window fed by a board published
// elsewhere. Under a BASE with wildcards every board seen is kept (its last
// frame and its presence) and the person chooses which one the window follows.
class Watching : public QObject {
    Q_OBJECT
public:
    explicit Watching(const mqtt::BrokerUrl& url, QObject* parent = nullptr);
    ~Watching() override;

    analysis::AnalysisWindow& window() { return *window_; }
    // What the bar says: the connection's trouble, else the board's presence.
    QString statusText() const;
    QString board() const { return current_; }

private:
    struct Board {
        std::optional<boardlink::Frame> last;
        QString presence;
    };
    void takeFrame(const QString& board, const boardlink::Frame& frame);
    void takePresence(const QString& board, const QString& presence);
    void showState(mqtt::State state, const QString& reason);
    Board& seen(const QString& board);
    void choose(const QString& board);
    void updateStatus();

    mqtt::BrokerUrl url_;
    std::unique_ptr<analysis::AnalysisWindow> window_;
    QComboBox* boards_ = nullptr;
    QLabel* status_ = nullptr;
    std::map<QString, Board> seen_;
    QString current_;
    QString connection_;
    long skipped_ = 0;
    std::unique_ptr<mqtt::Subscriber> subscriber_; // last: its thread ends before the rest goes
};

} // namespace app
