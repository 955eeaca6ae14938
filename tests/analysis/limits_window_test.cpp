// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The limits in the analysis window: the counts under the status line and
// what the frame shown failed, the failing frames marked along the history's
// slider and stepped to, the "Limits…" dialog, and none of it laying the
// window out again with each frame.

#include "analysis/qt/history_bar.h"
#include "analysis/qt/limits_dialog.h"
#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/layout_requests.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace analysis;

// At 64,000 samples a second: 1000 Hz, within the limit, and 1200 Hz, above it.
const std::vector<std::int16_t> kWithin = sineFrame(128, 60, 64), kAbove = sineFrame(128, 60, 64000 / 1200.0);

class LimitsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window.setTriggerSettings({TriggerMode::Off});
        watched.rateHz = 64000;
        watched.limits[IndexOf(Quantity::Frequency)] = {995.0, 1005.0};
        window.resize(900, 640);
    }
    void feed(const std::vector<std::int16_t>& frame, int suspect = 0)
    {
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), ++number, frame, suspect));
    }
    QString counts() const
    {
        const QLabel* label = window.findChild<QLabel*>(QStringLiteral("LimitCounts"));
        return label->isVisibleTo(&window) ? label->text() : QString();
    }
    template <typename T> T* child(const char* name) const { return window.findChild<T*>(QLatin1String(name)); }
    analysis::Setup watched;
    AnalysisWindow window;
    long number = 0;
};

TEST_F(LimitsWindowTest, CountsAndTheFailedLimitAreSaidAndTheFailuresSteppedTo)
{
    window.show();
    feed(kWithin);
    EXPECT_EQ(counts(), QString()) << "nothing judged: no counts";
    EXPECT_FALSE(child<QPushButton>("NextFailure")->isVisibleTo(&window));
    window.applySetup(watched);
    EXPECT_EQ(counts(), QLatin1String("Limits: 1 tested, 0 failed; limits passed")) << "the frames kept judged";
    const QSignalSpy failed(&window, &AnalysisWindow::frameFailed);
    for (const auto* frame : {&kAbove, &kWithin, &kWithin, &kAbove, &kWithin})
        feed(*frame);
    feed(kWithin, 3); // out of step: not whole
    EXPECT_EQ(counts(), QLatin1String("Limits: 6 tested, 2 failed, 1 not whole")) << "the newest is not whole";

    ASSERT_TRUE(child<QPushButton>("PreviousFailure")->isEnabled());
    ASSERT_EQ(failed.size(), 2) << "what acts on a failure is told of each failing frame, once";
    EXPECT_EQ(failed[1][0].value<values::Frame>().number, 5);
    child<QPushButton>("PreviousFailure")->click();
    EXPECT_EQ(window.viewer().shownNumber(), 5);
    EXPECT_EQ(counts(),
              QLatin1String("Limits: 6 tested, 2 failed, 1 not whole; failed: frequency 1200.00 Hz is above "
                            "1005 Hz"));
    EXPECT_FALSE(child<QPushButton>("NextFailure")->isEnabled()) << "none after the last";
    child<QPushButton>("PreviousFailure")->click();
    EXPECT_EQ(window.viewer().shownNumber(), 2);
    EXPECT_FALSE(child<QPushButton>("PreviousFailure")->isEnabled()) << "none before the first";
    child<QPushButton>("NextFailure")->click();
    EXPECT_EQ(window.viewer().shownNumber(), 5);
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_TRUE(counts().endsWith(QLatin1String("; limits passed"))) << counts().toStdString();

    // Two ticks, in the order of their frames, under the slider's groove.
    const auto* slider = child<MarkedSlider>("HistorySlider");
    ASSERT_EQ(slider->ticks().size(), 2u);
    EXPECT_LT(slider->ticks()[0], slider->ticks()[1]);
    EXPECT_GT(slider->ticks()[0], 0);
    EXPECT_LT(slider->ticks()[1], slider->width());

    child<QPushButton>("ResetLimitCounts")->click();
    EXPECT_EQ(counts(), QLatin1String("Limits: 0 tested, 0 failed; limits passed"));
    EXPECT_EQ(slider->ticks().size(), 2u) << "the frames kept stay marked";
    window.applySetup(analysis::Setup{});
    EXPECT_EQ(counts(), QString());
    EXPECT_TRUE(slider->ticks().empty());
}

// Frames judged, failing or not, change texts and marks, never the layout;
// the controls the limits add take no more of the window's width than it has.
TEST_F(LimitsWindowTest, FramesJudgedDoNotLayTheWindowOut)
{
    const int leastBefore = window.minimumSizeHint().width();
    window.applySetup(watched);
    window.show();
    feed(kWithin);
    {
        LayoutRequests requests(window);
        requests.settle();
        requests.count = 0;
        for (const auto* frame : {&kAbove, &kWithin, &kAbove})
            feed(*frame);
        requests.settle();
        EXPECT_EQ(requests.count, 0);
    }
    EXPECT_TRUE(counts().startsWith(QLatin1String("Limits: 4 tested, 2 failed; failed: frequency")))
        << "the newest shown failed: " << counts().toStdString();
    EXPECT_EQ(window.minimumSizeHint().width(), leastBefore);
}

// At the window's least width the longest a failure says (a mask's, in the
// unit) still reads whole: the line wraps.
TEST_F(LimitsWindowTest, TheFailureIsSaidWholeAtTheLeastWidth)
{
    watched.limits = {};
    watched.calibration = {0.02, -2.5, "V"};
    watched.mask = {0.1, true};
    window.applySetup(watched);
    feed(kWithin);
    window.keepReference();
    std::vector<std::int16_t> glitched = kWithin;
    std::fill_n(glitched.begin() + 300, 12, std::int16_t{255});
    feed(glitched);
    window.show();
    window.resize(window.minimumSizeHint().width(), 640);
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    const QLabel* line = child<QLabel>("LimitCounts");
    ASSERT_TRUE(line->text().contains(QString::fromUtf8("failed: mask: outside \u00b10.1 V at 12 of the samples")))
        << line->text().toStdString();
    const QRect needs = line->fontMetrics().boundingRect(line->contentsRect(), Qt::TextWordWrap, line->text());
    EXPECT_LE(needs.width(), line->contentsRect().width());
    EXPECT_LE(needs.height(), line->contentsRect().height()) << line->text().toStdString();
}

// The dialog takes what a setup file would, says what it will not take on the
// entry that is wrong, and puts what it took in force through the bench.
TEST_F(LimitsWindowTest, TheLimitsDialogSetsWhatASetupKeeps)
{
    Bench bench;
    bench.setCalibration({0.02, 0, "V"});
    bench.setLimits(watched.limits);
    LimitsDialog dialog(bench);
    const auto entry = [&dialog](const QString& name) { return dialog.findChild<QLineEdit*>(name); };
    EXPECT_EQ(entry(QStringLiteral("Limit frequency low"))->text(), QLatin1String("995"));
    EXPECT_EQ(entry(QStringLiteral("Limit frequency high"))->text(), QLatin1String("1005"));
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("MaskFromMean"))->isEnabled()) << "no mean shown";
    entry(QStringLiteral("Limit peak-to-peak low"))->setText(QStringLiteral("2"));
    entry(QStringLiteral("Limit frequency high"))->setText(QStringLiteral("990"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LimitsProblem"))->text(),
              QLatin1String("frequency must have its low end at or below its high end, not '995..990'"));
    entry(QStringLiteral("Limit frequency high"))->setText(QString());
    entry(QStringLiteral("MaskTolerance"))->setText(QStringLiteral("0.1"));
    auto* in = dialog.findChild<QComboBox*>(QStringLiteral("MaskIn"));
    in->setCurrentIndex(in->findText(QStringLiteral("V")));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    Limits expected = watched.limits;
    expected[IndexOf(Quantity::Frequency)].high.reset();
    expected[IndexOf(Quantity::PeakToPeak)] = {2.0, std::nullopt};
    EXPECT_EQ(dialog.choice().limits, expected);
    EXPECT_EQ(dialog.choice().mask, (MaskSettings{0.1, true}));

    window.setLimitsAsker([&](const Bench&) { return std::optional(dialog.choice()); });
    child<QPushButton>("Limits")->click();
    EXPECT_EQ(window.setup().limits, expected);
    EXPECT_EQ(window.setup().mask, (MaskSettings{0.1, true}));
    EXPECT_NE(SetupText(window.setup()).find("\n[limits]\npeak-to-peak=2..\nfrequency=995..\n"), std::string::npos)
        << "saved in setups as they are";
}

} // namespace
