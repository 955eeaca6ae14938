// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/beside_scope.h"

#include "analysis/qt/window.h"
#include "app/controls.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {

analysis::Rect RectOf(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// Runs its work once, at the window's first expose or at its deadline,
// whichever comes first, and goes with it.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWidget& window, std::function<void()> then)
        : QObject(&window),
          window_(window),
          then_(std::move(then))
    {
        window.windowHandle()->installEventFilter(this);
        // A window manager that never maps it (started minimised, say) must
        // not keep the work from ever being done.
        QTimer::singleShot(kLatestMs, this, [this] { done(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed())
            QTimer::singleShot(0, this, [this] { done(); }); // after the window has taken the event
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kLatestMs = 2000;

    void done()
    {
        if (!then_)
            return;
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    QWidget& window_;
    std::function<void()> then_;
};

} // namespace

analysis::ScopeLayout ScopeLayoutOf(const QRect& frame, const QRect& client)
{
    analysis::ScopeLayout scope{RectOf(frame), {}};
    for (const Control& c : kControls)
        if (c.kind != ControlKind::Surface)
            scope.controls.push_back(RectOf(PixelRect(c).translated(client.topLeft())));
    return scope;
}

void PlaceBeside(analysis::AnalysisWindow& window, const QWidget& scope)
{
    std::vector<analysis::Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(RectOf(screen->availableGeometry()));
    const analysis::Rect client = RectOf(scope.geometry());
    const analysis::ScopeLayout layout = ScopeLayoutOf(scope.frameGeometry(), scope.geometry());
    window.placeBeside(layout, screens, analysis::MarginsBetween(layout.frame, client));
}

void WhenOnScreen(QWidget& window, std::function<void()> then)
{
    if (!window.isVisible() || !window.windowHandle() || window.windowHandle()->isExposed()) {
        then();
        return;
    }
    new ExposeWatch(window, std::move(then));
}

} // namespace app
