// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/commands.h"
#include "tests/support/fake_panel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using values::DynamicValue;
using values::Stores;

QByteArray linesOf(std::function<QString(int)> valueText, int last = 512)
{
    QByteArray b;
    for (int i = 1; i <= last; ++i)
        b += files::EntryLine(i, valueText(i)).toLatin1() + "\r\n";
    return b;
}

class FileCommands : public ::testing::Test {
protected:
    QByteArray read(const QString& name) const
    {
        QFile f(tmp.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void acquire(int (*sample)(int))
    {
        for (int i = 0; i <= 512; ++i)
            stores.AcquiredSamples[i] = DynamicValue(static_cast<std::int16_t>(sample(i)));
    }
    QStringList names() const { return QDir(tmp.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir tmp;
    files::DataDir dir{tmp.path()};
    Stores stores;
    FakePanel p;
};

TEST_F(FileCommands, SaveBeforeAnyStartWritesZeros)
{
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    const QByteArray expected = linesOf([](int) { return QStringLiteral("0"); });
    EXPECT_EQ(read(QStringLiteral("index.dat")), expected);
    EXPECT_EQ(read(QStringLiteral("indexCH2.dat")), expected);
    EXPECT_TRUE(expected.startsWith("1-0\r\n") && expected.endsWith("512-0\r\n"));
    EXPECT_EQ(p.list, QStringList(512, QStringLiteral("0")));
    EXPECT_EQ(p.selected, 0);
    EXPECT_EQ(p.label, QLatin1String("512-0"));
    EXPECT_EQ(p.textField, QLatin1String("512-0"));
    EXPECT_TRUE(p.surface.lines.empty());
}

TEST_F(FileCommands, SaveTwiceReplacesTheFilesAndDoublesTheList)
{
    acquire([](int i) { return i % 200; });
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    acquire([](int i) { return 255 - i % 100; });
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());

    const QByteArray second = linesOf([](int i) { return QString::number(255 - i % 100); });
    EXPECT_EQ(read(QStringLiteral("index.dat")), second);
    EXPECT_EQ(read(QStringLiteral("indexCH2.dat")), second);
    ASSERT_EQ(p.list.size(), 1024);
    EXPECT_EQ(p.list[0], QLatin1String("1")); // the first text of the first "SAVE"
    EXPECT_EQ(p.list[512], QLatin1String("254"));
    EXPECT_EQ(p.field, QLatin1String("1"));
    EXPECT_EQ(names(), (QStringList{"index.dat", "indexCH2.dat"}));
}

TEST_F(FileCommands, ListEditAndSaveTurnTextsBackAndForth)
{
    acquire([](int) { return 17; });
    files::ListEdit(stores, p);
    EXPECT_EQ(stores.ValueTexts[1].text(), QLatin1String("17.000"));
    EXPECT_EQ(stores.ValueTexts[512].toNumber(), 17);
    EXPECT_TRUE(names().isEmpty()) << "the list edit writes no file";
    EXPECT_EQ(p.label, QLatin1String("Label1"));

    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    EXPECT_EQ(stores.ValueTexts[1].text(), QLatin1String("17"));
    EXPECT_EQ(p.list.mid(510, 4), (QStringList{"17.000", "17.000", "17", "17"}));

    files::ListEdit(stores, p);
    EXPECT_EQ(stores.ValueTexts[300].text(), QLatin1String("17.000"));
    EXPECT_EQ(p.list.size(), 1536);
    EXPECT_EQ(p.field, QLatin1String("17.000"));
    EXPECT_EQ(read(QStringLiteral("index.dat")), linesOf([](int) { return QStringLiteral("17"); }));
}

TEST_F(FileCommands, OpenShowsFilesOfAnEarlierRunAndLeavesValueTextsEmpty)
{
    write(QStringLiteral("index.dat"), "1-5\r\n");
    write(QStringLiteral("indexCH2.dat"), "1-7\r\n2-8\r\n");
    ASSERT_TRUE(files::Open(dir, stores, p).ok());
    EXPECT_EQ(p.textField, QLatin1String("1-7\r\n2-8\r\n"));
    EXPECT_EQ(p.label, QLatin1String("512-"));
    EXPECT_TRUE(stores.ValueTexts[1].isEmpty());
    EXPECT_TRUE(p.surface.lines.empty());
}

TEST_F(FileCommands, ClearShowsTheOtherCaseNameAndLeavesOnlyTheGrid)
{
    acquire([](int i) { return i % 50; });
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    p.label = QStringLiteral("before");
    p.surface.line(0, 0, 9, 9, std::nullopt);
    ASSERT_TRUE(files::Clear(dir, p, p.surface).ok());
    EXPECT_EQ(p.textField.toLatin1(), read(QStringLiteral("indexCH2.dat")));
    EXPECT_EQ(p.label, QLatin1String("before"));
    EXPECT_EQ(p.surface.lines.size(), 38u);
}

TEST_F(FileCommands, MuteAndInDataDrawAll512SegmentsWhateverTheyWalk)
{
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok()); // both files exist; values all "0"
    stores.ValueTexts = {}; // as in a run with no "SAVE" yet
    for (const auto& [name, command] : {std::pair{"MUTE", &files::Mute}, std::pair{"IN-DATA", &files::InData}}) {
        SCOPED_TRACE(name);
        p.surface = RecordingSurface();
        ASSERT_TRUE(command(dir, stores, p, p.surface).ok());
        EXPECT_EQ(p.surface.clears, 1);
        ASSERT_EQ(p.surface.lines.size(), 38u + 512u);
        EXPECT_EQ(p.surface.lines[38], (Line{1, 260, 2, 260, std::nullopt})); // a flat line at the bottom
        EXPECT_EQ(p.surface.lines.back(), (Line{512, 260, 513, 260, std::nullopt}));
    }
    EXPECT_EQ(p.label, QLatin1String("256-"));
    EXPECT_EQ(p.textField, QLatin1String("256-"));
    ASSERT_TRUE(files::Mute(dir, stores, p, p.surface).ok());
    EXPECT_EQ(p.label, QLatin1String("512-"));
}

TEST_F(FileCommands, WritingANameReplacesTheFileOfAnotherCase)
{
    write(QStringLiteral("INDEX.DAT"), "old\r\n");
    write(QStringLiteral("indexch2.dat"), "old\r\n");
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    EXPECT_EQ(names(), (QStringList{"INDEX.DAT", "indexch2.dat"}));
    EXPECT_EQ(read(QStringLiteral("indexch2.dat")), linesOf([](int) { return QStringLiteral("0"); }));
}

// Every failing file step: a message naming the file, the command stops, nothing half-written.
TEST_F(FileCommands, MissingFilesOrDirectoryGiveAMessageAndStop)
{
    const files::DataDir missing(tmp.filePath(QStringLiteral("not-there")));
    auto save = files::Save(missing, stores, p, p);
    ASSERT_FALSE(save.ok());
    EXPECT_TRUE(save.message().contains(QLatin1String("\"index.dat\"")));
    EXPECT_TRUE(save.message().contains(QLatin1String("does not exist")));
    EXPECT_TRUE(p.list.isEmpty());
    EXPECT_TRUE(stores.ValueTexts[1].isEmpty()) << "stopped before anything changed";
    EXPECT_FALSE(QDir(missing.path()).exists()) << "the data directory is never created";

    const auto open = files::Open(dir, stores, p);
    ASSERT_FALSE(open.ok());
    EXPECT_TRUE(open.message().contains(QLatin1String("\"index.dat\"")));
    EXPECT_EQ(p.label, QLatin1String("Label1"));

    write(QStringLiteral("index.dat"), "1-1\r\n");
    const auto open2 = files::Open(dir, stores, p);
    ASSERT_FALSE(open2.ok()) << "indexCh2.dat is missing";
    EXPECT_TRUE(open2.message().contains(QLatin1String("\"indexCh2.dat\"")));

    const auto clr = files::Clear(dir, p, p.surface);
    ASSERT_FALSE(clr.ok());
    EXPECT_EQ(p.surface.lines.size(), 38u) << "the grid was drawn before the failing step";

    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("indexCH2.dat"))); // a name that is no file
    const auto inData = files::InData(dir, stores, p, p.surface);
    ASSERT_FALSE(inData.ok());
    EXPECT_TRUE(inData.message().contains(QLatin1String("directory")));
    EXPECT_EQ(p.surface.lines.size(), 38u) << "no trace after a failed step";
}

TEST_F(FileCommands, FailedWriteLeavesThePreviousFileByteForByte)
{
    acquire([](int i) { return i % 256; });
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    const QByteArray before = read(QStringLiteral("index.dat"));

    // A full disk: writes beyond 100 bytes fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    acquire([](int) { return 99; });
    const auto failed = files::Save(dir, stores, p, p);
    setrlimit(RLIMIT_FSIZE, &old);

    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains(QLatin1String("\"index.dat\"")));
    EXPECT_EQ(read(QStringLiteral("index.dat")), before);
    EXPECT_EQ(names(), (QStringList{"index.dat", "indexCH2.dat"})) << "no temporary file left behind";

    ASSERT_TRUE(files::Save(dir, stores, p, p).ok()) << "the next command runs normally";
    EXPECT_EQ(read(QStringLiteral("index.dat")), linesOf([](int) { return QStringLiteral("99"); }));
}

// What a message says is what happened: the file as it is on disk, the
// directory when the directory is the cause, and what was already replaced.
TEST_F(FileCommands, MessagesSayWhatHappened)
{
    write(QStringLiteral("plain"), "x");
    const auto notADir = files::Save(files::DataDir(tmp.filePath(QStringLiteral("plain"))), stores, p, p);
    ASSERT_FALSE(notADir.ok());
    EXPECT_TRUE(notADir.message().contains(QLatin1String("is not a directory"))) << qPrintable(notADir.message());
    const auto missing = files::Save(files::DataDir(tmp.filePath(QStringLiteral("gone"))), stores, p, p);
    EXPECT_TRUE(missing.message().contains(QLatin1String("does not exist"))) << qPrintable(missing.message());

    // "SAVE" replaces index.dat, then meets a directory where indexCH2.dat belongs.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("indexCH2.dat")));
    const auto second = files::Save(dir, stores, p, p);
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(second.message().startsWith(QLatin1String("Could not write \"indexCH2.dat\"")))
        << qPrintable(second.message());
    EXPECT_TRUE(second.message().contains(QLatin1String("already replaced \"index.dat\"")))
        << qPrintable(second.message());

    // "CLR" asks for "indexCh2.dat": the box names the one on disk.
    const auto clr = files::Clear(dir, p, p.surface);
    ASSERT_FALSE(clr.ok());
    EXPECT_TRUE(clr.message().startsWith(QLatin1String("Could not read \"indexCH2.dat\"")))
        << qPrintable(clr.message());
}

TEST_F(FileCommands, ReadOnlyDirectoryIsNamedAsTheCause)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere; ./korvane test runs this again as an ordinary account";
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
    const auto failed = files::Save(dir, stores, p, p);
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains(QLatin1String("does not let you create files")))
        << qPrintable(failed.message());
    EXPECT_TRUE(failed.message().contains(tmp.path())) << qPrintable(failed.message());
}

// Two case variants of one data name, as a copy from another machine leaves them.
TEST_F(FileCommands, CaseVariantsReadTheLatestAndAWriteLeavesOneFile)
{
    write(QStringLiteral("indexCH2.dat"), "1-old\r\n");
    {
        QFile older(tmp.filePath(QStringLiteral("indexCH2.dat")));
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    write(QStringLiteral("indexCh2.dat"), "1-new\r\n");
    ASSERT_TRUE(files::Clear(dir, p, p.surface).ok());
    EXPECT_EQ(p.textField, QLatin1String("1-new\r\n")) << "the one written last";

    acquire([](int i) { return i % 200; });
    ASSERT_TRUE(files::Save(dir, stores, p, p).ok());
    EXPECT_EQ(names().filter(QStringLiteral("indexch2.dat"), Qt::CaseInsensitive).size(), 1)
        << qPrintable(names().join(' '));
    ASSERT_TRUE(files::Clear(dir, p, p.surface).ok());
    EXPECT_EQ(p.textField.toLatin1(), linesOf([](int i) { return QString::number(i % 200); }));
}

// A file of any size under a data name: only what Text1 can show is read.
TEST_F(FileCommands, HugeFileShowsABoundedPrefixWithAMark)
{
    const qint64 size = 300LL * 1024 * 1024;
    {
        QFile f(tmp.filePath(QStringLiteral("indexCH2.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 10000; ++i)
            f.write(files::EntryLine(i, QStringLiteral("123")).toLatin1() + "\r\n");
        ASSERT_TRUE(f.resize(size)); // the rest a sparse hole, read as zero bytes
    }
    ASSERT_TRUE(files::Clear(dir, p, p.surface).ok());
    EXPECT_LE(p.textField.size(), files::kShownBytes + 64);
    const qsizetype mark = p.textField.indexOf(QStringLiteral("\u2026 (file continues: "));
    ASSERT_GT(mark, 0);
    EXPECT_TRUE(p.textField.left(mark).endsWith(QLatin1String("\r\n"))) << "cut at a line end";
    EXPECT_EQ(p.textField.mid(mark), QStringLiteral("\u2026 (file continues: %1 bytes)").arg(size - mark));

    ASSERT_TRUE(files::InData(dir, stores, p, p.surface).ok()) << "the walk does not depend on the file";
    EXPECT_EQ(p.textField, QLatin1String("256-"));
}

// A data name that is not a plain file is refused by every command that reads
// or writes it, with a message that says what is there, and nothing it leads
// to is read, written, created or blocked on.
TEST_F(FileCommands, DataNamesThatAreNotPlainFilesAreRefusedAndLeftAlone)
{
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("my notes\n");
    }
    const QString dangling = outside.filePath(QStringLiteral("never-made.txt"));
    const struct {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* says;
    } rows[] = {
        {"link to a file outside", [&](const QString& p) { QFile::link(target, p); }, "is a link to "},
        {"dangling link", [&](const QString& p) { QFile::link(dangling, p); }, "is a link to "},
        {"link to a device", [&](const QString& p) { QFile::link(QStringLiteral("/dev/null"), p); },
         "is a link to /dev/null"},
        {"named pipe", [&](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "is a named pipe"},
        {"directory", [&](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, "is a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& n : QDir(tmp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QFileInfo info(tmp.filePath(n));
            if (info.isDir() && !info.isSymLink())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
        row.make(tmp.filePath(QStringLiteral("index.dat")));
        row.make(tmp.filePath(QStringLiteral("indexCH2.dat")));
        RecordingSurface& surface = p.surface;
        const std::pair<const char*, std::function<panel::Outcome()>> commands[] = {
            {"SAVE", [&] { return files::Save(dir, stores, p, p); }},
            {"OPEN", [&] { return files::Open(dir, stores, p); }},
            {"CLR", [&] { return files::Clear(dir, p, surface); }},
            {"IN-DATA", [&] { return files::InData(dir, stores, p, surface); }},
        };
        for (const auto& [command, run] : commands) {
            SCOPED_TRACE(command);
            const panel::Outcome outcome = run(); // returns: a pipe would block here for ever
            ASSERT_FALSE(outcome.ok());
            EXPECT_TRUE(outcome.message().contains(QLatin1String(row.says))) << outcome.message().toStdString();
            EXPECT_TRUE(outcome.message().contains(QLatin1String("data files must be plain files")))
                << outcome.message().toStdString();
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("my notes\n")) << "the link's target is untouched";
        EXPECT_FALSE(QFileInfo::exists(dangling)) << "a dangling link's target is not created";
        EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).isSymLink() ||
                    !QFileInfo(QStringLiteral("/dev/null")).isFile())
            << "the device is still a device";
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList{"notes.txt"}) << "nothing made outside";
    }
}

} // namespace
