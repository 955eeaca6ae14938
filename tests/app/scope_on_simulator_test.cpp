// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window and the real serial link against the board simulator paced
// at the wire rate: what the user sees under "Auto" is every frame the board
// sent, whole.

#include "app/scope_window.h"
#include "link/serial_board.h"
#include "tests/support/simulator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using app::ScopeWindow;

// Keeps the samples the window holds as each new cycle begins: the frame the
// last cycle left in the store.
class FrameTakingBoard : public boardlink::SerialBoard {
public:
    const ScopeWindow* window = nullptr;
    std::vector<std::vector<int>> frames;

    void TIMEINIT() override
    {
        if (window && cycles++ > 0)
            frames.push_back(acquired());
        SerialBoard::TIMEINIT();
    }
    std::vector<int> acquired() const
    {
        std::vector<int> f;
        for (int i = 0; i < 513; ++i)
            f.push_back(window->stores().AcquiredSamples[i].toInt16());
        return f;
    }

private:
    int cycles = 0;
};

TEST(ScopeOnSimulator, EveryFrameUnderAutoIsTheBoardsAnswerWhole)
{
    const std::string answers = tempPath("answers");
    std::remove(answers.c_str());
    Simulator sim({"--pace", "--wave", "sine", "--noise", "3", "--answers", answers});
    setenv("ELEXS_COM4", sim.path().c_str(), 1);

    QTemporaryDir dir;
    FrameTakingBoard board;
    ScopeWindow window(board, board, dir.path());
    board.window = &window;
    window.load();
    ASSERT_TRUE(board.isOpen());
    window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();

    QEventLoop loop;
    QTimer::singleShot(6300, &loop, &QEventLoop::quit); // ticks at 0.5 s .. 6 s: 12 cycles
    loop.exec();
    window.close();
    unsetenv("ELEXS_COM4");

    const auto sent = AnswersLogged(answers);
    ASSERT_GE(board.frames.size(), 10u);
    ASSERT_GE(sent.size(), board.frames.size());
    for (std::size_t f = 0; f < board.frames.size(); ++f)
        ASSERT_EQ(board.frames[f], sent[f]) << "frame " << f << " is not the board's answer " << f;
    std::remove(answers.c_str());
}

// The board's simulator goes away under "Auto" and comes back on the same
// link path. With reopening on, whole frames come again by themselves; off,
// the port stays closed until a box is clicked, as it always has.
TEST(ScopeOnSimulator, ALostDeviceIsReopenedOnlyWhenAskedTo)
{
    for (bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "reopening on" : "reopening off");
        const std::string link = tempPath("reopen-com4");
        auto sim = std::make_unique<Simulator>(std::vector<std::string>{"--pace", "--link", link});
        setenv("ELEXS_COM4", link.c_str(), 1);
        QTemporaryDir dir;
        boardlink::SerialBoard board;
        ScopeWindow window(board, board, dir.path());
        window.setLog([](const QString&) {});
        window.setReopen(reopen);
        window.load();
        ASSERT_TRUE(board.isOpen());
        std::vector<std::pair<qint64, int>> frames; // when, missing samples
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&window, &ScopeWindow::frameAcquired,
                         [&](const values::Frame& f) { frames.emplace_back(clock.elapsed(), f.missing); });
        window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frames.empty() && frames.back().second == 0; }, 3000));

        sim.reset(); // gone: the terminal hangs up
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames.back().second == 513; }, 3000));
        ASSERT_TRUE(board.lost()) << "read between cycles, as the window does";
        QTest::qWait(600);
        sim = std::make_unique<Simulator>(std::vector<std::string>{"--pace", "--link", link});
        const qint64 back = clock.elapsed();
        const bool whole = QTest::qWaitFor(
            [&] { return !frames.empty() && frames.back().first > back && frames.back().second == 0; }, 2000);
        EXPECT_EQ(whole, reopen);
        EXPECT_EQ(board.isOpen(), reopen);
        if (reopen)
            std::printf("whole frames again %lld ms after the board came back\n",
                        static_cast<long long>(frames.back().first - back));
        window.close();
        unsetenv("ELEXS_COM4");
    }
}

} // namespace
