// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trend as a person sees it in the analysis window: its box and choices,
// its line, band and gaps on light and dark desktops, what the pointer says,
// and what a frame costs the window.

#include "analysis/plot_colours.h"
#include "analysis/qt/trend_view.h"
#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace analysis;
using Clock = std::chrono::system_clock;

class TrendViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window.setTriggerSettings({TriggerMode::Off});
        window.setSampleRate(0);
        window.resize(900, 700);
    }
    // A frame `second` seconds into the run.
    void feed(int second, const std::vector<std::int16_t>& samples)
    {
        window.takeFrame(FrameOf(Clock::time_point(std::chrono::seconds(1'767'225'600 + second)), ++number, samples));
    }
    template <typename T> T* child(const char* name) { return window.findChild<T*>(QLatin1String(name)); }
    TrendView* view() { return child<TrendView>("Trend"); }
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    AnalysisWindow window;
    long number = 0;
};

// Peak-to-peak 100 counts, 200 counts.
const std::vector<std::int16_t> kSmall = sineFrame(128, 50, 64), kLarge = sineFrame(128, 100, 64);

TEST_F(TrendViewTest, TheBoxShowsItAndTheChoicesSayWhatItIsOf)
{
    window.show();
    settle();
    const int least = window.minimumSizeHint().width();
    ASSERT_TRUE(view()->isHidden()) << "off at first";
    child<QCheckBox>("TrendShown")->click();
    settle();
    EXPECT_TRUE(window.bench().trendShown());
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(window.minimumSizeHint().width(), least) << "shown, it does not widen the window";

    QComboBox* quantity = child<QComboBox>("TrendQuantity");
    quantity->setCurrentIndex(quantity->findData(static_cast<int>(Quantity::Frequency)));
    EXPECT_EQ(window.bench().trends().quantity(), Quantity::Frequency);
    EXPECT_EQ(view()->valueTitle(), QStringLiteral("frequency (1/sample)")) << "the quantity in its unit";
    window.setSampleRate(48000);
    feed(0, kSmall);
    EXPECT_EQ(view()->valueTitle(), QStringLiteral("frequency (Hz)")) << "750 Hz";
    QComboBox* span = child<QComboBox>("TrendSpan");
    span->setCurrentIndex(span->findData(static_cast<int>(TrendSpan::TwelveHours)));
    EXPECT_EQ(window.bench().trends().span(), TrendSpan::TwelveHours);

    window.bench().setTrendQuantity(Quantity::DutyCycle);
    EXPECT_EQ(quantity->currentData().toInt(), static_cast<int>(Quantity::DutyCycle)) << "what the bench has";
    window.bench().setTrendShown(false);
    EXPECT_TRUE(view()->isHidden());
    EXPECT_FALSE(child<QCheckBox>("TrendShown")->isChecked());
}

// Whether a pixel of this colour lies within a pixel or two of `at`.
bool InkNear(const QImage& image, QPointF at, QRgb ink)
{
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint p(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
            if (image.rect().contains(p) && (image.pixel(p) & 0xFFFFFF) == (ink & 0xFFFFFF))
                return true;
        }
    return false;
}

bool InkInColumn(const QImage& image, int x, const QRect& area, QRgb ink)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        if ((image.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF))
            return true;
    return false;
}

// Three frames of one size, one with a sample missing, three of twice the
// size, a second apart: the line through the first three and the last
// three, broken over the one not whole, the larger drawn higher.
TEST_F(TrendViewTest, TheLineRunsThroughTheValuesAndBreaksWhereAFrameWasNotWhole)
{
    std::vector<std::int16_t> missing = kLarge;
    missing[40] = -1;
    const std::vector<std::int16_t>* frames[] = {&kSmall, &kSmall, &kSmall, &missing, &kLarge, &kLarge, &kLarge};
    for (int s = 0; s < 7; ++s)
        feed(s, *frames[s]);
    window.bench().setTrendShown(true);
    window.show();
    settle();
    const struct {
        const char* name;
        QColor base;
        bool dark;
    } palettes[] = {{"a light desktop", Qt::white, false}, {"a dark one", QColor(0x20, 0x20, 0x20), true}};
    for (const auto& row : palettes) {
        SCOPED_TRACE(row.name);
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Base, row.base);
        view()->setPalette(palette);
        const QImage image = view()->grab().toImage();
        const QRgb ink = PlotColoursFor(row.dark).trace;
        const QRect area = view()->plotRect();
        std::vector<QPointF> at;
        for (std::size_t i : {0u, 1u, 2u, 4u, 5u, 6u}) {
            const std::optional<QPointF> p = view()->placeOf(i);
            ASSERT_TRUE(p) << "bucket " << i;
            EXPECT_TRUE(InkNear(image, *p, ink)) << "bucket " << i << " at " << p->x() << ", " << p->y();
            at.push_back(*p);
        }
        EXPECT_FALSE(view()->placeOf(3)) << "not whole: no value";
        EXPECT_LT(at[3].y(), at[2].y() - area.height() / 2) << "twice the peak-to-peak, well above";
        EXPECT_TRUE(InkInColumn(image, static_cast<int>((at[0].x() + at[1].x()) / 2), area, ink)) << "joined";
        EXPECT_FALSE(InkInColumn(image, static_cast<int>((at[2].x() + at[3].x()) / 2), area, ink)) << "the gap";
    }
    const std::optional<QPointF> first = view()->placeOf(0);
    EXPECT_TRUE(view()->textAt(first->toPoint()).endsWith(QLatin1String(": 100 counts")))
        << view()->textAt(first->toPoint()).toStdString();
    EXPECT_TRUE(view()->textAt(QPoint(1, 1)).isEmpty()) << "off the plot";
}

// A frame that changes nothing drawn (the same values in the same bucket)
// paints nothing; one that does paints the trend alone; neither lays the
// window out again.
TEST_F(TrendViewTest, AFrameRepaintsTheTrendOnlyWhenWhatItDrawsChanges)
{
    struct Count : QObject {
        explicit Count(QEvent::Type type)
            : type_(type)
        {
        }
        int n = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            n += event->type() == type_;
            return false;
        }
        QEvent::Type type_;
    } paints(QEvent::Paint), layouts(QEvent::LayoutRequest);
    window.bench().setTrendShown(true);
    window.show();
    feed(0, kSmall);
    settle();
    view()->installEventFilter(&paints);
    window.installEventFilter(&layouts);
    feed(0, kSmall);
    settle();
    EXPECT_EQ(paints.n, 0) << "the same values, the same bucket";
    feed(0, kLarge);
    settle();
    EXPECT_GE(paints.n, 1) << "the bucket's greatest";
    feed(60, kSmall);
    settle();
    view()->removeEventFilter(&paints);
    window.removeEventFilter(&layouts);
    EXPECT_EQ(layouts.n, 0);
    EXPECT_EQ(window.bench().trends().chosen().buckets().size(), 2u);
}

} // namespace
