// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Log measurements…": a row for every frame the window takes while the log
// runs, on disk as it comes, in the units and under the limits in force when
// it started; a file of the same table added to, any other refused.

#include "analysis/qt/measurement_log.h"
#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace analysis;

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class MeasurementLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        analysis::Setup setup;
        setup.calibration = {0.02, -1, "V"};
        setup.rateHz = 32000;
        setup.limits[IndexOf(Quantity::PeakToPeak)] = {3, std::nullopt};
        window.applySetup(setup);
        log().setMessageSink([this](const QString& text) { said << text; });
        log().setAsker([this](const MeasurementLog::Choice&) { return choice; });
    }
    MeasurementLog& log() { return window.measurementLog(); }
    void feed(const std::vector<std::int16_t>& samples)
    {
        window.takeFrame(FrameOf(values::kNoTime, ++number, samples));
    }

    AnalysisWindow window;
    QTemporaryDir dir;
    std::optional<MeasurementLog::Choice> choice =
        MeasurementLog::Choice{dir.filePath(QStringLiteral("log.csv")), {Quantity::Frequency, Quantity::PeakToPeak}};
    QStringList said;
    long number = 0;
};

// 10..200 counts is 3.8 V from peak to peak, within the limit; 100..150 is 1 V.
TEST_F(MeasurementLogTest, EveryFrameWhileItRunsIsARowOnDiskAsItComes)
{
    const std::vector<std::int16_t> big = squareFrame(10, 200, 32, 8), small = squareFrame(100, 150, 32, 8);
    std::vector<std::int16_t> gap = big;
    std::fill(gap.begin() + 200, gap.begin() + 220, -1);
    feed(big); // before the log: no row
    const QString caption = log().button()->text();
    EXPECT_EQ(caption, QStringLiteral("Log measurements\u2026"));
    log().button()->click();
    ASSERT_TRUE(log().logging()) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log().button()->text(), QStringLiteral("Stop logging"));
    // The frame with a gap is measured over the samples it has, as the window measures it, and not judged.
    const QStringList expected = {QStringLiteral("time,frame,whole,freq [Hz],vpp [V],pass"),
                                  QStringLiteral(",2,1,1000,3.8,1"), QStringLiteral(",3,1,1000,1,0")};
    EXPECT_EQ(linesOf(choice->path), expected.mid(0, 1));
    feed(big);
    EXPECT_EQ(linesOf(choice->path), expected.mid(0, 2)) << "each row there as its frame comes";
    feed(small);
    EXPECT_EQ(linesOf(choice->path), expected);
    feed(gap);
    QStringList lines = linesOf(choice->path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(",4,0,")) && lines[3].endsWith(QStringLiteral(",3.8,")))
        << lines[3].toStdString();
    log().button()->click();
    EXPECT_FALSE(log().logging());
    EXPECT_EQ(log().button()->text(), caption);
    feed(big);
    EXPECT_EQ(linesOf(choice->path), lines) << "nothing after it stopped";
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MeasurementLogTest, AFileOfTheSameTableIsAddedToAndAnyOtherRefused)
{
    ASSERT_TRUE(log().start(*choice));
    feed(squareFrame(10, 200, 32, 8));
    log().stop();
    ASSERT_TRUE(log().start(*choice));
    feed(squareFrame(10, 200, 32, 8));
    log().stop();
    const QStringList lines = linesOf(choice->path);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral(",2,"))) << "added under the one header";

    struct Case {
        const char* name;
        MeasurementLog::Choice choice;
        const char* says;
    };
    const Case cases[] = {
        {"other columns", {choice->path, {Quantity::Mean}}, "is not the header row time,frame,whole,mean [V],pass"},
        {"a folder that is not there",
         {dir.filePath(QStringLiteral("no/log.csv")), {Quantity::Mean}},
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        EXPECT_FALSE(log().start(c.choice));
        EXPECT_FALSE(log().logging());
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(QString::fromUtf8(c.says))) << said[0].toStdString();
    }
    EXPECT_EQ(linesOf(choice->path), lines) << "a file refused is left as it was";
}

TEST_F(MeasurementLogTest, CancelledItLogsNothing)
{
    choice.reset();
    log().button()->click();
    EXPECT_FALSE(log().logging());
    feed(squareFrame(10, 200, 32, 8));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("log.csv"))));
}

} // namespace
