// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spectrum/commands.h"
#include "spectrum/outputs.h"
#include "tests/spectrum/reference.h"
#include "tests/support/fake_panel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using values::doubleText;
using values::DynamicValue;
using values::Stores;
using values::thousandthsText;
using values::wholeText;

using Command = panel::Outcome (*)(const files::DataDir&, Stores&, panel::EntryDisplay&, plot::Surface&);
const std::pair<const char*, Command> kCommands[] = {{"BPF", spectrum::RunCorrelation},
                                                     {"BPF-1", spectrum::RunFastTransform}};

class SpectrumCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile f(tmp.filePath(QStringLiteral("indexCH2.dat"))); // as "SAVE" leaves it
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1-0\r\n");
    }
    QStringList lines(const QString& name) const
    {
        QFile f(tmp.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<missing>")};
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
    // The value text after "n-" on each line.
    QStringList values(const QString& name) const
    {
        QStringList v;
        const QStringList l = lines(name);
        for (int n = 0; n < l.size(); ++n) {
            const QString prefix = QString::number(n + 1) + QLatin1Char('-');
            EXPECT_TRUE(l[n].startsWith(prefix)) << l[n].toStdString();
            v << l[n].mid(prefix.size());
        }
        return v;
    }
    void setValues(double (*f)(int), const char* form = "whole")
    {
        for (int i = 1; i <= 512; ++i)
            stores.ValueTexts[i] = DynamicValue(std::string(form) == "whole" ? wholeText(f(i)) : thousandthsText(f(i)));
    }

    QTemporaryDir tmp;
    files::DataDir dir{tmp.path()};
    Stores stores;
    FakePanel p;
};

TEST_F(SpectrumCommands, AllEntriesEmpty)
{
    for (const auto& [name, command] : kCommands) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(command(dir, stores, p, p.surface).ok());
        for (const char* file : {"indexREX.dat", "indexIMX.dat", "SPEKTR-M.dat"})
            EXPECT_EQ(values(QLatin1String(file)), QStringList(256, QStringLiteral("0"))) << file;
        for (int n = 1; n <= 256; ++n)
            ASSERT_EQ(stores.Magnitude[n], 0.0);
    }
    EXPECT_EQ(values(QStringLiteral("X.dat")), QStringList(256, QStringLiteral("0"))) << "BPF-1: integers";
    ASSERT_TRUE(spectrum::RunCorrelation(dir, stores, p, p.surface).ok());
    EXPECT_EQ(values(QStringLiteral("X.dat")), QStringList(256, QStringLiteral("-133"))) << "BPF: less 133";
    EXPECT_EQ(lines(QStringLiteral("X.dat")).first(), QLatin1String("1--133"));
}

TEST_F(SpectrumCommands, FilesHoldTheSpectrumOfTheStoredValues)
{
    setValues([](int i) { return std::round(128 + 90 * std::sin(2 * M_PI * 12 * i / 512) + (i % 5)); });
    std::vector<double> v(514, 0.0);
    for (int i = 1; i <= 512; ++i)
        v[i] = stores.ValueTexts[i].toNumber();
    const Reference ref = referenceDft(v);

    for (const auto& [name, command] : kCommands) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(command(dir, stores, p, p.surface).ok());
        const QStringList re = values(QStringLiteral("indexREX.dat"));
        const QStringList im = values(QStringLiteral("indexIMX.dat"));
        const QStringList mag = values(QStringLiteral("SPEKTR-M.dat"));
        ASSERT_EQ(re.size(), 256);
        ASSERT_EQ(mag.size(), 256);
        for (int k = 1; k <= 256; ++k) {
            EXPECT_NEAR(re[k - 1].toDouble(), double(ref.re[k]), 1.0) << k;
            EXPECT_NEAR(im[k - 1].toDouble(), double(ref.im[k]), 1.0) << k;
            const double m = std::hypot(double(ref.re[k]), double(ref.im[k])) / 64;
            EXPECT_NEAR(mag[k - 1].toDouble(), m, 1e-2) << k;
            EXPECT_EQ(mag[k - 1], doubleText(stores.Magnitude[k])) << "the file holds the store";
            EXPECT_NEAR(stores.ScaledRe[k].toNumber(), re[k - 1].toDouble() / 64, 1e-12); // 15 digits in the file
        }
        EXPECT_EQ(p.label, QLatin1String("256-") + mag.last());
        EXPECT_EQ(p.textField, p.label);
        EXPECT_EQ(stores.Magnitude[257], 0.0);
    }
    EXPECT_EQ(values(QStringLiteral("X.dat")).first(), stores.ValueTexts[1].text()) << "BPF-1 ran last";
}

TEST_F(SpectrumCommands, SecondRunReplacesFilesAndStores)
{
    setValues([](int i) { return double(i % 37); });
    ASSERT_TRUE(spectrum::RunFastTransform(dir, stores, p, p.surface).ok());
    const Stores fastOnly = stores;
    const QStringList fastFile = lines(QStringLiteral("SPEKTR-M.dat"));

    ASSERT_TRUE(spectrum::RunCorrelation(dir, stores, p, p.surface).ok());
    ASSERT_TRUE(spectrum::RunFastTransform(dir, stores, p, p.surface).ok());
    EXPECT_EQ(lines(QStringLiteral("SPEKTR-M.dat")), fastFile);
    EXPECT_EQ(lines(QStringLiteral("indexREX.dat")).size(), 256);
    for (int k = 0; k < 1025; ++k) {
        ASSERT_EQ(stores.Magnitude[k], fastOnly.Magnitude[k]) << k;
        ASSERT_EQ(stores.ScaledRe[k], fastOnly.ScaledRe[k]) << k;
        ASSERT_EQ(stores.ScaledIm[k], fastOnly.ScaledIm[k]) << k;
    }
}

TEST_F(SpectrumCommands, CorrelationDrawsTheCentredTraceThenTheSpectrumWithoutClearing)
{
    setValues([](int i) { return 150.0 + (i % 3); }, "thousandths");
    p.surface.line(0, 0, 1, 1, std::nullopt); // what "Start" left
    ASSERT_TRUE(spectrum::RunCorrelation(dir, stores, p, p.surface).ok());
    EXPECT_EQ(p.surface.clears, 0);
    ASSERT_EQ(p.surface.lines.size(), 1u + 511u + 256u);
    EXPECT_EQ(p.surface.lines[1], (Line{1, 100 - 17 - 1, 2, 100 - 17 - 2, std::nullopt})); // 27 above 260 - v
    EXPECT_EQ(p.surface.lines[511].x2, 512.f);
    EXPECT_EQ(p.surface.lines[512].x1, 2.f);
    EXPECT_EQ(p.surface.lines.back().x2, 514.f);
    EXPECT_EQ(p.surface.lines.back().y2, 250.f) << "ends on bin 257, never written";
    EXPECT_EQ(values(QStringLiteral("X.dat")).mid(0, 3), (QStringList{"18", "19", "17"}));

    p.surface = RecordingSurface();
    ASSERT_TRUE(spectrum::RunFastTransform(dir, stores, p, p.surface).ok());
    EXPECT_EQ(p.surface.lines.size(), 256u) << "BPF-1 draws only the spectrum";
    EXPECT_EQ(values(QStringLiteral("X.dat")).mid(0, 3), (QStringList{"151", "152", "150"}));
}

TEST_F(SpectrumCommands, FastTransformOfAConstantIsZeroOutsideBinZero)
{
    setValues([](int) { return 128.0; });
    ASSERT_TRUE(spectrum::RunFastTransform(dir, stores, p, p.surface).ok());
    for (int k = 1; k <= 256; ++k)
        EXPECT_LT(stores.Magnitude[k], 1e-9) << k;
}

TEST(ComputeMagnitude, ScalesBy64)
{
    Stores stores;
    std::array<double, 257> re{}, im{};
    re[1] = 64;
    re[2] = -192;
    im[2] = 256;
    spectrum::ComputeMagnitude(stores, re, im);
    EXPECT_EQ(stores.ScaledRe[1].toNumber(), 1.0);
    EXPECT_EQ(stores.ScaledIm[1].toNumber(), 0.0);
    EXPECT_EQ(stores.Magnitude[1], 1.0);
    EXPECT_EQ(stores.Magnitude[2], 5.0);
    EXPECT_EQ(stores.Magnitude[3], 0.0);
    EXPECT_TRUE(stores.ScaledRe[257].isEmpty());
}

TEST_F(SpectrumCommands, MissingInputFileStopsBeforeAnythingIsWritten)
{
    QFile::remove(tmp.filePath(QStringLiteral("indexCH2.dat")));
    for (const auto& [name, command] : kCommands) {
        SCOPED_TRACE(name);
        const auto failed = command(dir, stores, p, p.surface);
        ASSERT_FALSE(failed.ok());
        EXPECT_TRUE(failed.message().contains(QLatin1String("\"indexCH2.dat\"")));
    }
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(p.surface.lines.empty());
}

} // namespace
