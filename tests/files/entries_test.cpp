// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/data_dir.h"
#include "files/entries.h"
#include "tests/support/fake_panel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using values::DynamicValue;
using values::Stores;

// Checks how entry lines are built, how a name is found in a folder, and how a file's bytes match
// what the panel shows. The tests that need files make a temporary folder of their own, and
// FakePanel keeps its label and text where they can be read after the call. Writing goes open,
// WriteEntry, close, and the result is read back after close.
TEST(EntryLine, JoinsIndexHyphenAndValueText)
{
    // The value is joined as it stands: 5 and "-3" give "5--3", and an empty value keeps the
    // hyphen, "512-".
    const struct {
        int index;
        const char* value;
        const char* line;
    } cases[] = {
        {1, "0", "1-0"}, {512, "", "512-"}, {5, "-3", "5--3"}, {17, "128", "17-128"}, {3, "5.000", "3-5.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::EntryLine(c.index, QString::fromLatin1(c.value)), QLatin1String(c.line));
}

TEST(DataDir, MatchesNamesWithoutRegardToCase)
{
    QTemporaryDir tmp;
    const files::DataDir dir(tmp.path());
    EXPECT_EQ(dir.resolve(QStringLiteral("indexCh2.dat")), tmp.filePath(QStringLiteral("indexCh2.dat")));
    // The unnamed QFile closes at the end of this statement and leaves an empty file. Until then
    // the name came back as asked; from here the spelling on disk wins.
    QFile(tmp.filePath(QStringLiteral("indexCH2.dat"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(dir.resolve(QStringLiteral("indexCh2.dat")), tmp.filePath(QStringLiteral("indexCH2.dat")));
    EXPECT_EQ(dir.resolve(QStringLiteral("INDEXCH2.DAT")), tmp.filePath(QStringLiteral("indexCH2.dat")));
    EXPECT_FALSE(files::DataDir(tmp.filePath(QStringLiteral("missing"))).exists());
}

TEST(ShowFileText, PutsEveryByteIntoText1AndLeavesLabel1)
{
    QTemporaryDir tmp;
    // The length is given, 5 + 5 + 2 + 5 = 17. \xE9 alone is not valid UTF-8, so the sizes below
    // agree only if each byte becomes one character.
    const QByteArray bytes("1-0\r\n2-\xE9\r\n\r\n3-\x01\r\n", 17);
    QFile f(tmp.filePath(QStringLiteral("index.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    FakePanel p;
    EXPECT_TRUE(files::ShowFileText(p, files::DataDir(tmp.path()), QStringLiteral("INDEX.dat")).ok());
    EXPECT_EQ(p.textField.size(), bytes.size());
    EXPECT_EQ(p.textField.toLatin1(), bytes);
    EXPECT_EQ(p.label, QLatin1String("Label1"));
}

TEST(EntryFile, WritesWhatText1ShowsWithCrLfAfterEveryLine)
{
    QTemporaryDir tmp;
    const files::DataDir dir(tmp.path());
    FakePanel p;
    files::EntryFile file(dir, QStringLiteral("X.dat"));
    ASSERT_TRUE(file.open().ok());
    file.WriteEntry(p, 1, QStringLiteral("0"));
    file.WriteEntry(p, 2, QString());
    file.WriteEntry(p, 3, QStringLiteral("-3"));
    ASSERT_TRUE(file.close().ok());
    QFile f(tmp.filePath(QStringLiteral("X.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1-0\r\n2-\r\n3--3\r\n"));
    EXPECT_EQ(p.label, QLatin1String("3--3"));
    EXPECT_EQ(p.textField, QLatin1String("3--3"));
}

} // namespace
