#include "app/held_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace app {
namespace {

// What a person does to a control to start a command.
bool isCommandInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

HeldInput::HeldInput(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput()
{
    if (auto* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void HeldInput::watch(QWidget* control)
{
    controls_.emplace_back(control);
}

bool HeldInput::watched(QObject* target) const
{
    // The parent chain, not QWidget::isAncestorOf: a combo box's popup is a
    // window of its own inside the combo box.
    for (QObject* o = target; o; o = o->parent())
        for (const auto& c : controls_)
            if (c == o)
                return true;
    return false;
}

void HeldInput::hold(std::function<void()> command)
{
    entries_.push_back({nullptr, nullptr, std::move(command)});
}

bool HeldInput::eventFilter(QObject* target, QEvent* event)
{
    if (!holding_ || !isCommandInput(event->type()) || !target->isWidgetType() || !watched(target))
        return false;
    entries_.push_back({target, std::unique_ptr<QEvent>(event->clone()), {}});
    return true;
}

void HeldInput::release()
{
    if (releasing_)
        return; // the outer loop goes on with what is left
    releasing_ = true;
    while (!entries_.empty() && !holding_) {
        Entry e = std::move(entries_.front());
        entries_.pop_front();
        if (e.command)
            e.command();
        else if (e.target)
            QCoreApplication::sendEvent(e.target, e.event.get());
    }
    releasing_ = false;
}

} // namespace app
