// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/qt/window.h"
#include "app/frame_feed.h"
#include "mqtt/subscriber.h"
#include "mqtt/watched_boards.h"
#include "values/frame.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QTimer;
class QWidget;

namespace app {

// korvane-scope --subscribe: the analysis window fed by a board published
// elsewhere. Under a BASE with wildcards every board seen is kept apart (its
// last frames, its presence, its reference) and the person chooses which one
// the window follows: chosen, the window begins again with that board's
// frames alone.
class Watching : public QObject {
    Q_OBJECT
public:
    explicit Watching(const mqtt::BrokerUrl& url, QObject* parent = nullptr);
    ~Watching() override;

    analysis::AnalysisWindow& window() { return *window_; }
    // What the bar says: the connection's trouble, else the board's presence
    // and how long ago its last frame came.
    QString statusText() const;
    QString board() const { return current_; }
    // The frames of `board` kept for the window, should it be chosen.
    std::size_t framesKept(const QString& board) const;

private:
    QWidget* makeSourceBar();
    mqtt::Subscriber::Events subscriberEvents();
    void takeFrame(const QString& board, const values::Frame& frame);
    void takePresence(const QString& board, const QString& presence);
    void showState(mqtt::State state, const QString& reason);
    void list(const QString& board);
    void mark(const QString& board);
    void choose(const QString& board);
    void updateStatus();

    mqtt::BrokerUrl url_;
    std::unique_ptr<analysis::AnalysisWindow> window_;
    FrameFeed feed_; // the board followed's frames: to the window
    QComboBox* boards_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* clock_ = nullptr; // "last frame 12 s ago" counts on
    mqtt::WatchedBoards seen_;
    std::map<QString, std::optional<analysis::Reference>> references_;
    QString current_;
    QString brokerStateText_; // "" while the broker is online
    long skipped_ = 0;
    long refused_ = 0;
    std::unique_ptr<mqtt::Subscriber> subscriber_; // last: its thread ends before the rest goes
};

} // namespace app
