#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QWidget;

namespace app {

// While a cycle waits on the board the window stays live: it repaints, can be
// moved and uncovered, and takes typing into Text1. What would start a command
// waits instead: input to the command controls (clicks, keys, Combo1's edits)
// and commands from elsewhere (ticks, the close), held in the order given and
// run after the cycle, as a message queue blocked by the cycle would have run
// them.
class HeldInput : public QObject {
public:
    explicit HeldInput(QObject* parent = nullptr);
    ~HeldInput() override;

    // Input to this control, and to anything inside it (a list's popup too),
    // is held while holding.
    void watch(QWidget* control);

    bool holding() const { return holding_; }
    void setHolding(bool on) { holding_ = on; }

    // Keeps a command for later, in order with the held input.
    void hold(std::function<void()> command);

    // Runs what was held, in order, until something starts holding again.
    void release();

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool watched(QObject* target) const;

    struct Entry {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
        std::function<void()> command;
    };
    std::deque<Entry> entries_;
    std::vector<QPointer<QWidget>> controls_;
    bool holding_ = false;
    bool releasing_ = false;
};

} // namespace app
