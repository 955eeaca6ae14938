// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the analysis window opens around the scope's window, with the scope's
// own controls, on the screens people have: with a window manager's frames
// and without them.

#include "analysis/qt/window.h"
#include "app/beside_scope.h"
#include "app/controls.h"
#include "app/scope_window.h"
#include "tests/support/recording_board.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

namespace analysis {

void PrintTo(const Rect& r, std::ostream* out)
{
    *out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

} // namespace analysis

namespace {

using analysis::Margins;
using analysis::Rect;
using analysis::Size;

// The analysis window's own area: as it opens, and as narrow and as low as it
// can be (narrow enough to stand beside the scope on a 1366 px screen).
constexpr Size kWanted{900, 691}, kLeast{660, 600};

// Where a window manager puts the scope's window: at the top left of the
// screen, or in the middle of it.
enum class At { TopLeft, Middle };

analysis::ScopeLayout ScopeOn(const Rect& screen, At at, const Margins& frame)
{
    const Size size = analysis::Framed(
        Size{app::kWindowWidth / app::kTwipsPerPixel, app::kWindowHeight / app::kTwipsPerPixel}, frame);
    Rect placed{screen.x, screen.y, size.width, size.height};
    if (at == At::Middle) {
        placed.x += (screen.width - size.width) / 2;
        placed.y += (screen.height - size.height) / 2;
    }
    const Rect client = analysis::ClientOf(placed, frame);
    return app::ScopeLayoutOf({placed.x, placed.y, placed.width, placed.height},
                              {client.x, client.y, client.width, client.height});
}

bool WholeOnAScreen(const Rect& r, const std::vector<Rect>& screens)
{
    return std::any_of(screens.begin(), screens.end(),
                       [&r](const Rect& s) { return analysis::OverlapArea(r, s) == 1LL * r.width * r.height; });
}

long long ControlsCovered(const Rect& r, const analysis::ScopeLayout& scope)
{
    long long covered = 0;
    for (const Rect& c : scope.controls)
        covered += analysis::OverlapArea(r, c);
    return covered;
}

// Some place of that size, whole on a screen, that covers none of the
// scope's controls (tried every 4 pixels).
bool SomePlaceLeavesTheControls(Size size, const analysis::ScopeLayout& scope, const std::vector<Rect>& screens)
{
    for (const Rect& s : screens)
        for (int x = s.x; x + size.width <= s.right(); x += 4)
            for (int y = s.y; y + size.height <= s.bottom(); y += 4)
                if (ControlsCovered({x, y, size.width, size.height}, scope) == 0)
                    return true;
    return false;
}

const Rect k1024{0, 0, 1024, 768}, k1366{0, 0, 1366, 768}, k1920{0, 0, 1920, 1080};
// A laptop's screen with a larger one right of it.
const Rect kLaptop = k1366, kMonitor{1366, 0, 1920, 1080};

TEST(AnalysisBesideScope, TheCommonScreensWithAndWithoutFrames)
{
    const Margins none, titled{1, 20, 1, 5}; // a window manager's title bar and borders
    const struct {
        const char* name;
        std::vector<Rect> screens;
        At scopeAt;
        std::optional<Rect> kept; // the frame where the window was left last time
        Rect unframed, framed; // where it opens: its frame, without a window manager and with one
    } rows[] = {
        // No side has room: over the right of it at its least, the rows of buttons unavoidable.
        {"1024x768, the scope at the top left: over the least of it",
         {k1024},
         At::TopLeft,
         std::nullopt,
         {364, 168, 660, 600},
         {362, 143, 662, 625}},
        {"1024x768, the scope in the middle: over its left, as high as the screen",
         {k1024},
         At::Middle,
         std::nullopt,
         {0, 0, 660, 691},
         {0, 0, 662, 716}},
        {"1366x768, the scope at the top left: right of it, as wide as the room",
         {k1366},
         At::TopLeft,
         std::nullopt,
         {696, 0, 670, 691},
         {698, 0, 668, 716}},
        {"1366x768, the scope in the middle: over its left",
         {k1366},
         At::Middle,
         std::nullopt,
         {0, 0, 660, 691},
         {0, 0, 662, 716}},
        {"1920x1080, the scope at the top left: right of it, at its size",
         {k1920},
         At::TopLeft,
         std::nullopt,
         {696, 0, 900, 691},
         {698, 0, 902, 716}},
        // Low enough to end above its buttons: over the left edge of its plot only.
        {"1920x1080, the scope in the middle: over its plot, none of its controls",
         {k1920},
         At::Middle,
         std::nullopt,
         {0, 0, 660, 600},
         {0, 0, 662, 625}},
        {"two screens, the scope in the middle of the laptop's: on the monitor, level with it",
         {kLaptop, kMonitor},
         At::Middle,
         std::nullopt,
         {1366, 175, 900, 691},
         {1366, 162, 902, 716}},
        {"kept from a 1920x1080 screen, now 1366x768: brought beside the scope, not over it",
         {k1366},
         At::TopLeft,
         Rect{1000, 100, 902, 716},
         {696, 0, 670, 716},
         {698, 0, 668, 716}},
        {"kept from a 1920x1080 screen, now 1366x768 with the scope in the middle: as the first time",
         {k1366},
         At::Middle,
         Rect{1000, 100, 902, 716},
         {0, 0, 660, 716},
         {0, 0, 662, 716}},
        {"kept on a monitor not there now: beside the scope",
         {kLaptop},
         At::TopLeft,
         Rect{1500, 200, 902, 716},
         {696, 0, 670, 716},
         {698, 0, 668, 716}},
    };
    for (const auto& row : rows) {
        for (const Margins* frame : {&none, &titled}) {
            SCOPED_TRACE(std::string(row.name) + (frame == &none ? ", no frames" : ", framed"));
            const analysis::ScopeLayout scope = ScopeOn(row.screens.front(), row.scopeAt, *frame);
            const Size least = analysis::Framed(kLeast, *frame);
            const Rect place = row.kept
                ? analysis::KeptPlace(*row.kept, scope, least, row.screens)
                : analysis::FirstPlace(scope, analysis::Framed(kWanted, *frame), least, row.screens);
            EXPECT_EQ(place, frame == &none ? row.unframed : row.framed);
            EXPECT_TRUE(WholeOnAScreen(place, row.screens));
            EXPECT_GE(place.width, least.width);
            EXPECT_GE(place.height, least.height);
            if (ControlsCovered(place, scope) > 0) {
                EXPECT_FALSE(SomePlaceLeavesTheControls(least, scope, row.screens)) << "over the scope's controls";
            }
        }
    }
}

// The analysis window is placed once the scope's stands on the screen (where
// the window manager put it, framed): at once for one already there or not
// being shown, else at its first expose, once.
TEST(AnalysisBesideScope, PlacedOnceTheScopeStandsOnTheScreen)
{
    QWidget hidden;
    int ran = 0;
    app::WhenOnScreen(hidden, [&] { ++ran; });
    EXPECT_EQ(ran, 1) << "not being shown: at once";

    QWidget shown;
    shown.show();
    ASSERT_FALSE(shown.windowHandle()->isExposed()) << "the window system shows it later";
    bool exposedThen = false;
    app::WhenOnScreen(shown, [&] {
        ++ran;
        exposedThen = shown.windowHandle()->isExposed();
    });
    EXPECT_EQ(ran, 1) << "not before it stands on the screen";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran == 2; }, 1000));
    EXPECT_TRUE(exposedThen);
    app::WhenOnScreen(shown, [&] { ++ran; });
    EXPECT_EQ(ran, 3) << "already on the screen: at once";
    shown.hide();
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 3) << "each once";
}

// Opened with the scope's window (--analysis), it waits for the scope to
// stand on the screen, and only then opens beside it.
TEST(AnalysisBesideScope, OpensOnceTheScopeStandsOnTheScreen)
{
    const QTemporaryDir data;
    RecordingBoard board;
    app::ScopeWindow scope(board, board, data.path());
    scope.setMessageSink([](const QString&, const QString&) {});
    scope.show();
    ASSERT_FALSE(scope.windowHandle()->isExposed());
    const analysis::AnalysisWindow* analysis = scope.showAnalysis();
    EXPECT_FALSE(analysis->isVisible()) << "not before the scope is there";
    ASSERT_TRUE(QTest::qWaitFor([&] { return analysis->isVisible(); }, 3000));
    EXPECT_TRUE(scope.windowHandle()->isExposed());
}

} // namespace
