// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the analysis window opens around the scope's window, with the scope's
// own controls, on the screens people have: with a window manager's frames
// and without them.

#include "analysis/qt/window.h"
#include "app/beside_scope.h"
#include "app/controls.h"
#include "app/scope_window.h"
#include "tests/analysis/rect_print.h"
#include "tests/support/recording_board.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using analysis::Margins;
using analysis::Rect;
using analysis::Size;

// The analysis window's own area as it opens; as low as it shows all its
// panels whole at its least width (measured in each language under a window
// manager); and as small as it can be made, its panels scrolling (narrow
// enough to stand beside the scope on a 1366 px screen).
constexpr Size kWanted{900, 691}, kWholeEnglish{660, 713}, kWholeRussian{660, 759}, kLeast{660, 300};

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
// 1920x1080 at a scale of 2: the scope's window is as large as ever in these pixels.
const Rect kScaled{0, 0, 960, 540};
// A laptop's screen with a larger one right of it.
const Rect kLaptop = k1366, kMonitor{1366, 0, 1920, 1080};

bool BesideFits(Size whole, const analysis::ScopeLayout& scope, const std::vector<Rect>& screens)
{
    const Rect& f = scope.frame;
    for (const Rect& s : screens)
        for (const Rect room : {Rect{f.right(), s.y, s.right() - f.right(), s.height},
                                Rect{s.x, f.bottom(), s.width, s.bottom() - f.bottom()},
                                Rect{s.x, s.y, f.x - s.x, s.height}, Rect{s.x, s.y, s.width, f.y - s.y}})
            if (room.width >= whole.width && room.height >= whole.height && WholeOnAScreen(room, {s}))
                return true;
    return false;
}

TEST(AnalysisBesideScope, TheCommonScreensWithAndWithoutFrames)
{
    const Margins none, titled{1, 20, 1, 5}; // a window manager's title bar and borders
    const struct {
        const char* name;
        std::vector<Rect> screens;
        At scopeAt;
        Size whole; // in English or in Russian
        std::optional<Rect> kept; // the frame where the window was left last time
        Rect unframed, framed; // where it opens: its frame, without a window manager and with one
    } rows[] = {
        {"1024x768, the scope at the top left: no side has room: under its rows of buttons, over the foot of it",
         {k1024},
         At::TopLeft,
         kWholeEnglish,
         std::nullopt,
         {364, 385, 660, 383},
         {362, 405, 662, 363}},
        {"1024x768, the scope at the top left, in Russian: the same",
         {k1024},
         At::TopLeft,
         kWholeRussian,
         std::nullopt,
         {364, 385, 660, 383},
         {362, 405, 662, 363}},
        {"1024x768, the scope in the middle: over its plot, left of its buttons and above them",
         {k1024},
         At::Middle,
         kWholeEnglish,
         std::nullopt,
         {0, 0, 660, 479},
         {0, 0, 662, 486}},
        {"1366x768, the scope at the top left: right of it, whole",
         {k1366},
         At::TopLeft,
         kWholeEnglish,
         std::nullopt,
         {696, 0, 670, 713},
         {698, 0, 668, 738}},
        {"1366x768, the scope at the top left, in Russian: right of it, as high as the screen, scrolling",
         {k1366},
         At::TopLeft,
         kWholeRussian,
         std::nullopt,
         {696, 0, 670, 759},
         {698, 0, 668, 768}},
        {"1366x768, the scope in the middle: over its plot, left of its buttons and above them",
         {k1366},
         At::Middle,
         kWholeEnglish,
         std::nullopt,
         {0, 0, 660, 479},
         {0, 0, 662, 486}},
        {"1366x768, the scope in the middle, in Russian: the same",
         {k1366},
         At::Middle,
         kWholeRussian,
         std::nullopt,
         {0, 0, 660, 479},
         {0, 0, 662, 486}},
        {"1920x1080, the scope at the top left: right of it, at its size",
         {k1920},
         At::TopLeft,
         kWholeEnglish,
         std::nullopt,
         {696, 0, 900, 713},
         {698, 0, 902, 738}},
        {"1920x1080, the scope in the middle: over the left edge of its plot only",
         {k1920},
         At::Middle,
         kWholeEnglish,
         std::nullopt,
         {0, 0, 660, 635},
         {0, 0, 662, 642}},
        {"1920x1080, the scope in the middle, in Russian: the same",
         {k1920},
         At::Middle,
         kWholeRussian,
         std::nullopt,
         {0, 0, 660, 635},
         {0, 0, 662, 642}},
        {"1920x1080 at scale 2, the scope at the top left: every place crosses its buttons: at its least, over the "
         "least of them",
         {kScaled},
         At::TopLeft,
         kWholeEnglish,
         std::nullopt,
         {0, 0, 660, 300},
         {0, 0, 662, 325}},
        {"1920x1080 at scale 2, the scope in the middle: over its plot, left of its buttons and above them",
         {kScaled},
         At::Middle,
         kWholeEnglish,
         std::nullopt,
         {0, 0, 660, 365},
         {0, 0, 662, 372}},
        {"1920x1080 at scale 2, the scope in the middle, in Russian: the same",
         {kScaled},
         At::Middle,
         kWholeRussian,
         std::nullopt,
         {0, 0, 660, 365},
         {0, 0, 662, 372}},
        {"two screens, the scope in the middle of the laptop's: on the monitor, level with it",
         {kLaptop, kMonitor},
         At::Middle,
         kWholeEnglish,
         std::nullopt,
         {1366, 175, 900, 713},
         {1366, 162, 902, 738}},
        {"two screens, the scope in the middle of the laptop's, in Russian: the same",
         {kLaptop, kMonitor},
         At::Middle,
         kWholeRussian,
         std::nullopt,
         {1366, 175, 900, 759},
         {1366, 162, 902, 784}},
        {"kept from a 1920x1080 screen, now 1366x768: brought beside the scope, not over it",
         {k1366},
         At::TopLeft,
         kWholeEnglish,
         Rect{1000, 100, 902, 716},
         {696, 0, 670, 716},
         {698, 0, 668, 738}},
        {"kept from a 1920x1080 screen, now 1366x768 with the scope in the middle: as the first time",
         {k1366},
         At::Middle,
         kWholeEnglish,
         Rect{1000, 100, 902, 716},
         {0, 0, 660, 479},
         {0, 0, 662, 486}},
        {"kept on a monitor not there now: beside the scope",
         {kLaptop},
         At::TopLeft,
         kWholeEnglish,
         Rect{1500, 200, 902, 716},
         {696, 0, 670, 716},
         {698, 0, 668, 738}},
    };
    for (const auto& row : rows) {
        for (const Margins* frame : {&none, &titled}) {
            SCOPED_TRACE(std::string(row.name) + (frame == &none ? ", no frames" : ", framed"));
            const analysis::ScopeLayout scope = ScopeOn(row.screens.front(), row.scopeAt, *frame);
            const analysis::WindowSizes sizes{
                analysis::Framed(Size{kWanted.width, std::max(kWanted.height, row.whole.height)}, *frame),
                analysis::Framed(row.whole, *frame), analysis::Framed(kLeast, *frame)};
            const Rect place = row.kept ? analysis::KeptPlace(*row.kept, scope, sizes, row.screens)
                                        : analysis::FirstPlace(scope, sizes, row.screens);
            EXPECT_EQ(place, frame == &none ? row.unframed : row.framed);
            EXPECT_TRUE(WholeOnAScreen(place, row.screens)) << "its frame inside a screen's available area";
            EXPECT_GE(place.width, sizes.least.width);
            EXPECT_GE(place.height, sizes.least.height);
            if (ControlsCovered(place, scope) > 0) {
                EXPECT_FALSE(SomePlaceLeavesTheControls(sizes.least, scope, row.screens))
                    << "over the scope's controls";
            }
            if (!row.kept && BesideFits(sizes.whole, scope, row.screens)) {
                EXPECT_EQ(analysis::OverlapArea(place, scope.frame), 0) << "beside the scope, where it fits whole";
                EXPECT_GE(place.height, sizes.whole.height);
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
