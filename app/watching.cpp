// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/watching.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/window.h"
#include "analysis/trigger_state.h"
#include "app/publishing.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace app {
namespace {

// A board's name as its topic has it, its control characters (a line break
// would split a copied line) shown as replacement characters.
QString boardName(const std::string& topicLevel)
{
    QString name = QString::fromStdString(topicLevel);
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    return name;
}

} // namespace

Watching::Watching(const mqtt::BrokerUrl& url, QObject* parent)
    : QObject(parent),
      url_(url),
      window_(std::make_unique<analysis::AnalysisWindow>())
{
    feed_.add(*window_);
    window_->setSourceBar(makeSourceBar());
    window_->setWindowTitle(window_->windowTitle() + QStringLiteral(" \u2013 ") + mqtt::Shown(url));
    connect(boards_, &QComboBox::currentIndexChanged, this,
            [this](int index) { choose(boards_->itemData(index).toString()); });
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { updateStatus(); });
    clock_->start();
    brokerStateText_ = BrokerStateText(url, mqtt::State::Connecting, QString());
    updateStatus();
    subscriber_ = std::make_unique<mqtt::Subscriber>(url, subscriberEvents());
}

// The bar above the window's trace: which board it follows, and what it says.
QWidget* Watching::makeSourceBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    boards_ = new QComboBox;
    boards_->setObjectName(QStringLiteral("RemoteBoards"));
    boards_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A topic may name a board at any length: the list opens wide, the box stays within reason.
    boards_->setMaximumWidth(boards_->fontMetrics().averageCharWidth() * 40);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("RemoteStatus"));
    // What comes from the broker is shown as it is, never as markup, and never widens the window.
    status_->setTextFormat(Qt::PlainText);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(new QLabel(tr("Board:")));
    row->addWidget(boards_);
    row->addWidget(status_, 1);
    return bar;
}

mqtt::Subscriber::Events Watching::subscriberEvents()
{
    // The subscriber's reports come on its network thread; they are taken on this one.
    QPointer<Watching> self(this);
    const auto here = [self](auto work) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, work] {
                if (self)
                    work();
            },
            Qt::QueuedConnection);
    };
    mqtt::Subscriber::Events events;
    events.frame = [self, here](const std::string& board, const values::Frame& f) {
        here([self, b = boardName(board), f] { self->takeFrame(b, f); });
    };
    events.presence = [self, here](const std::string& board, const QString& text) {
        here([self, b = boardName(board), text] { self->takePresence(b, text); });
    };
    events.skipped = [self, here](long skipped) {
        here([self, skipped] {
            self->skipped_ = skipped;
            self->updateStatus();
        });
    };
    events.statusRefused = [self, here](long refused) {
        here([self, refused] {
            self->refused_ = refused;
            self->updateStatus();
        });
    };
    events.state = [self, here](mqtt::State state, const QString& reason) {
        here([self, state, reason] { self->showState(state, reason); });
    };
    return events;
}

Watching::~Watching()
{
    subscriber_.reset();
}

std::size_t Watching::framesKept(const QString& board) const
{
    const mqtt::WatchedBoards::Board* b = seen_.find(board.toStdString());
    return b ? b->frames.size() : 0;
}

// A board new to the list; the first one becomes current, and is chosen.
void Watching::list(const QString& board)
{
    if (boards_->findData(board) < 0)
        boards_->addItem(board, board);
}

// Its entry says whether it is there, as its status says.
void Watching::mark(const QString& board)
{
    const int index = boards_->findData(board);
    const mqtt::WatchedBoards::Board* b = seen_.find(board.toStdString());
    if (index < 0 || !b)
        return;
    const QString text = b->presence == "online" ? tr("%1 (online)").arg(board)
        : b->presence == "offline"               ? tr("%1 (offline)").arg(board)
                                                 : board;
    if (boards_->itemText(index) != text)
        boards_->setItemText(index, text);
}

void Watching::takeFrame(const QString& board, const values::Frame& frame)
{
    list(board);
    seen_.setCapacity(window_->history().capacity());
    seen_.takeFrame(board.toStdString(), frame, mqtt::WatchedBoards::Clock::now());
    if (board == current_)
        feed_.takeFrame(frame);
    updateStatus();
}

void Watching::takePresence(const QString& board, const QString& presence)
{
    list(board);
    seen_.takePresence(board.toStdString(), presence.toStdString());
    mark(board);
    updateStatus();
}

void Watching::showState(mqtt::State state, const QString& reason)
{
    brokerStateText_ = BrokerStateText(url_, state, reason);
    updateStatus();
}

// The window begins again with the board's own frames and its own reference,
// as if no other board had ever been there.
void Watching::choose(const QString& board)
{
    if (board == current_)
        return;
    if (!current_.isEmpty())
        references_[current_] = window_->keptReference();
    current_ = board;
    window_->setSource(board);
    const mqtt::WatchedBoards::Board* b = seen_.find(board.toStdString());
    window_->startAfresh(b ? std::vector<values::Frame>(b->frames.begin(), b->frames.end())
                           : std::vector<values::Frame>{});
    const auto kept = references_.find(board);
    window_->setKeptReference(kept == references_.end() ? std::nullopt : kept->second);
    updateStatus();
}

QString Watching::statusText() const
{
    if (!brokerStateText_.isEmpty())
        return brokerStateText_;
    QString text;
    if (current_.isEmpty()) {
        text = tr("waiting for a board under %1").arg(QString::fromStdString(url_.base));
    } else {
        const mqtt::WatchedBoards::Board* b = seen_.find(current_.toStdString());
        const QString presence = !b || b->presence.empty() ? tr("no status yet") : QString::fromStdString(b->presence);
        text = tr("%1: %2").arg(current_, presence);
        if (const auto age = seen_.age(current_.toStdString(), mqtt::WatchedBoards::Clock::now())) {
            const QString ago = QString::fromStdString(analysis::ElapsedText(age->since, analysis::WindowTranslator()));
            text +=
                QLatin1String("; ") + (age->late ? tr("last frame %1 ago, late") : tr("last frame %1 ago")).arg(ago);
        }
    }
    if (skipped_ > 0)
        text += QLatin1String("; ") + tr("%1 messages that were not frames skipped").arg(QString::number(skipped_));
    if (refused_ > 0)
        text += QLatin1String("; ") +
            tr("%1 statuses longer than %2 bytes refused")
                .arg(QString::number(refused_), QString::number(mqtt::Subscriber::kLongestStatus));
    return text;
}

void Watching::updateStatus()
{
    const QString text = statusText();
    if (status_->text() != text)
        status_->setText(text);
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_watching.cpp"
