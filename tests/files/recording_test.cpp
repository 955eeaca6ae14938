// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Recordings: what a file already there decides, what stops a recording and
// what it says then, and what another program recording the same file meets.
// Every path here holds "%1" and "%2": a message never substitutes inside one.

#include "files/recording.h"
#include "tests/files/child.h"
#include "tests/files/sample_row.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes files::Recording through open, append and close, then compares the bytes on disk and the
// full message with what the test works out for itself. One table covers what is at the path
// before open; the list from changes() covers what happens to the file afterwards, first at a
// fixed moment and then at drawn ones. Limits and locks belong to a process, so a Child records in
// a second program and reports by lines. The fixture's folders keep a rename or deletion in one
// case away from the next.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker, so that it differs from an empty one in a
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An ASSERT that fails here leaves this function but not the test that called it; the failure is
// still recorded.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray header()
{
    return files::RecordingHeader();
}

// Rows 1..n as a recording holds them.
QByteArray rows(long from, long to)
{
    // Both ends count, and a range that ends before it starts gives nothing: rows(1, 0) is empty,
    // which is what a recording with no row yet needs.
    QByteArray b;
    for (long n = from; n <= to; ++n)
        b += SampleRow(n);
    return b;
}

// The message expected when an append fails. It is joined with + because arg() on text that
// already holds the path would fill in the path's own "%1". kept chooses the ending: whether the
// rows written so far still exist under some name.
QString stopped(const QString& path, const QString& what, long written, bool kept)
{
    return QStringLiteral("The recording to ") + path + QStringLiteral(" stopped: ") + what + QStringLiteral(". The ") +
        QString::number(written) +
        (kept ? QStringLiteral(" frames written before are kept.")
              : QStringLiteral(" frames written before were lost with it."));
}

class RecordingFile : public ::testing::Test {
protected:
    // A folder of its own for each case.
    QString folder(const QString& name)
    {
        const QString f = tmp.filePath(name + QStringLiteral(" %1 %2"));
        EXPECT_TRUE(QDir().mkpath(f));
        return f;
    }
    // Google Test makes a new fixture for each test, so each gets an empty folder, removed with
    // its contents when the fixture goes.
    QTemporaryDir tmp;
};

// Opens whatever the case put at the path. A refused open must leave the file's bytes as they
// were; an accepted one gets a single row, after which the whole file is compared.
TEST_F(RecordingFile, WhatIsThereDecidesWhetherRowsAreAdded)
{
    const QByteArray exported = "sample,value\n0,100\n1,101\n";
    struct Case {
        const char* name;
        // Puts it there; returns the path to record to.
        std::function<QString(const QString& path)> make;
        QString refused; // the reason; empty: rows are added
        QByteArray after; // the file after one row more, or as it stays when refused
    };
    const auto holding = [](QByteArray bytes) {
        // The bytes are captured by copy, since the function returned here is called after
        // holding() has ended.
        return [bytes](const QString& p) {
            put(p, bytes);
            return p;
        };
    };
    const auto nothing = [](const QString& p) { return p; };
    // A missing last line end is forgiven, any other difference in the header is not. With header
    // and rows 1 and 2 but no final line end, that end must be added before row 3, or the two rows
    // would run together. The header cut at 40 bytes is refused and stays 40 bytes long. The full
    // device is refused at open, since the header is written there and not with the first row.
    const Case cases[] = {
        {"nothing there", nothing, {}, header() + rows(1, 1)},
        {"an empty file", holding(""), {}, header() + rows(1, 1)},
        {"a recording", holding(header() + rows(1, 2)), {}, header() + rows(1, 3)},
        {"a recording whose last line has no end",
         holding(header() + rows(1, 2).chopped(1)),
         {},
         header() + rows(1, 3)},
        {"a header alone without its line end", holding(header().chopped(1)), {}, header() + rows(1, 1)},
        {"an exported table", holding(exported),
         "its first line is not the header row of a recording, so no rows are added to it", exported},
        {"a header with a column more", holding(header().chopped(1) + ",note\n"),
         "its first line is not the header row of a recording, so no rows are added to it",
         header().chopped(1) + ",note\n"},
        {"a header cut short", holding(header().left(40)),
         "its first line is not the header row of a recording, so no rows are added to it", header().left(40)},
        {"a directory",
         [](const QString& p) {
             EXPECT_TRUE(QDir().mkdir(p));
             return p;
         },
         "it is a directory",
         {}},
        {"a named pipe (refused without waiting for a reader)",
         [](const QString& p) {
             // Nobody reads from this pipe. An ordinary open for writing would block until someone
             // did, so a Recording that waited would hang the test here.
             EXPECT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0);
             return p;
         },
         "it is a named pipe",
         {}},
        {"a folder that is not there", [](const QString& p) { return p + QStringLiteral(".d/frames.csv"); },
         "No such file or directory", "<missing>"},
        {"a full disk", [](const QString&) { return QStringLiteral("/dev/full"); }, "the disk is full", {}},
        {"a character device, written as a stream", [](const QString&) { return QStringLiteral("/dev/null"); }, {}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // make is offered a path in a new folder but may return a different one, as the device
        // cases do; the rest of the loop uses what it returned.
        const QString path = c.make(folder(QStringLiteral("case%1").arg(++n)) + QStringLiteral("/frames %2.csv"));
        files::Recording recording;
        const panel::Outcome opened = recording.open(path);
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(opened.message(),
                      QStringLiteral("Cannot record to ") + path + QStringLiteral(": ") + c.refused + QLatin1Char('.'));
            EXPECT_FALSE(recording.isOpen());
        } else {
            ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
            // The row to add is the last one in the expected file, its line count less the header:
            // four lines give row 3. For /dev/null nothing is expected, 0 - 1 is -1, and max turns
            // that into row 1.
            const panel::Outcome added = recording.append(SampleRow(std::max<long>(1, c.after.count('\n') - 1)));
            EXPECT_TRUE(added.ok()) << added.message().toStdString();
            // Counts the rows added by this recording, not those found in the file: it is 1 even
            // where two were there before.
            EXPECT_EQ(recording.rows(), 1);
            recording.close();
        }
        // Directories and devices are left out as well. A path that does not exist does go in, and
        // must still read as "<missing>".
        if (QFileInfo(path).isFile() || !QFileInfo::exists(path)) { // a pipe is not opened to look
            EXPECT_EQ(bytesOf(path), c.after);
        }
    }
}

// The ways a file goes from under a recording between two rows; each leaves
// rows 1 and 2 written. Returns what the next row's message says happened, and
// where rows 1 and 2 are now (empty: nowhere).
struct Change {
    const char* name;
    std::function<void(const QString& path)> make;
    std::function<QString(const QString& path)> says;
    // Whether rows 1 and 2 outlive the change; it picks the ending of the message.
    bool kept;
    std::function<QString(const QString& path)> rowsNowIn;
};

// The list that two tests share. The functions in it outlive this call, so those that need the
// small helpers below capture them by copy.
std::vector<Change> changes()
{
    const auto folderOf = [](const QString& p) { return QFileInfo(p).absolutePath(); };
    const auto nowhere = [](const QString&) { return QString(); };
    const auto elsewhere = [](const QString& p) { return p + QStringLiteral(".moved"); };
    const auto another = [](const QString& p, const QString& to) {
        // The other file is written beside the target and then renamed onto it. Writing into the
        // target would change the same file's contents; the rename puts a different file under the
        // name.
        put(p + QStringLiteral(".new"), "another program's file\n");
        // The system's rename is used because QFile::rename refuses when the target exists.
        ASSERT_EQ(
            ::rename(QFile::encodeName(p + QStringLiteral(".new")).constData(), QFile::encodeName(to).constData()), 0);
    };
    // Two entries share the message "another file was put in its place" but differ in kept.
    // Renamed over, the recording loses its last name and its rows are gone; moved aside first, it
    // lives on as ".moved". The name at the path looks alike in both, so the ending has to come
    // from the recorded file itself.
    return {
        {"the file deleted", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); },
         [](const QString&) { return QStringLiteral("the file was deleted"); }, false, nowhere},
        {"its folder deleted", [=](const QString& p) { ASSERT_TRUE(QDir(folderOf(p)).removeRecursively()); },
         [=](const QString& p) { return QStringLiteral("its folder ") + folderOf(p) + QStringLiteral(" was deleted"); },
         false, nowhere},
        {"another file renamed over it", [=](const QString& p) { another(p, p); },
         [](const QString&) { return QStringLiteral("another file was put in its place"); }, false, nowhere},
        {"moved aside and another file put in its place",
         [=](const QString& p) {
             ASSERT_TRUE(QFile::rename(p, elsewhere(p)));
             another(p, p);
         },
         [](const QString&) { return QStringLiteral("another file was put in its place"); }, true, elsewhere},
        {"the file moved", [=](const QString& p) { ASSERT_TRUE(QFile::rename(p, elsewhere(p))); },
         [](const QString&) { return QStringLiteral("the file was moved or renamed"); }, true, elsewhere},
        {"its folder renamed",
         [=](const QString& p) { ASSERT_TRUE(QDir().rename(folderOf(p), folderOf(p) + QStringLiteral(" old"))); },
         [=](const QString& p) {
             return QStringLiteral("its folder ") + folderOf(p) + QStringLiteral(" was moved or renamed");
         },
         true, [=](const QString& p) { return folderOf(p) + QStringLiteral(" old/") + QFileInfo(p).fileName(); }},
    };
}

// Two rows are written, the change is made, and the third append must fail, say what happened and
// leave its row nowhere.
TEST_F(RecordingFile, AFileGoneFromUnderItStopsItWithWhatHappened)
{
    int n = 0;
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        const QString path = folder(QStringLiteral("case%1").arg(++n)) + QStringLiteral("/frames %2.csv");
        files::Recording recording;
        ASSERT_TRUE(recording.open(path).ok());
        ASSERT_TRUE(recording.append(SampleRow(1)).ok());
        ASSERT_TRUE(recording.append(SampleRow(2)).ok());
        c.make(path);
        // What the change left under the name: the other program's file, or "<missing>". The last
        // check reads it again, so a file created anew at the path would be noticed too.
        const QByteArray there = bytesOf(path);

        const panel::Outcome third = recording.append(SampleRow(3));
        EXPECT_EQ(third.message(), stopped(path, c.says(path), 2, c.kept));
        // The failed append closes the recording by itself; the test has not called close.
        EXPECT_FALSE(recording.isOpen());
        if (const QString rowsIn = c.rowsNowIn(path); !rowsIn.isEmpty()) {
            EXPECT_EQ(bytesOf(rowsIn), header() + rows(1, 2)) << "row 3 went nowhere";
        }
        EXPECT_EQ(bytesOf(path), there) << "what is under the name now is not written to";
    }
}

// A change can come before any row, between any two; judged against the log of
// what the test did when.
TEST_F(RecordingFile, ChangesAtAnyMomentStopItAtTheNextRow)
{
    const std::vector<Change> all = changes();
    // A fixed seed repeats the same draws with the same standard library, and the trace gives seed
    // and run, so a failing run can be found again.
    const unsigned seed = 20260113;
    std::mt19937 random(seed);
    for (int run = 0; run < 120; ++run) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", run " << run);
        const long before = std::uniform_int_distribution<long>(0, 5)(random);
        // Both bounds are included. With six changes the draw is 0 to 6, and 6 stands for no
        // change, about one run in seven.
        const std::size_t which = std::uniform_int_distribution<std::size_t>(0, all.size())(random);
        const Change* change = which < all.size() ? &all[which] : nullptr; // the last: none
        SCOPED_TRACE(change ? change->name : "no change");
        const QString path = folder(QStringLiteral("run%1").arg(run)) + QStringLiteral("/frames %1.csv");

        files::Recording recording;
        ASSERT_TRUE(recording.open(path).ok());
        long written = 0;
        for (; written < before; ++written)
            ASSERT_TRUE(recording.append(SampleRow(written + 1)).ok());
        if (change)
            change->make(path);
        // The first append after the change has to notice it. With before at 0 no row has been
        // written yet, and the message speaks of 0 frames.
        const panel::Outcome next = recording.append(SampleRow(written + 1));
        if (!change) {
            EXPECT_TRUE(next.ok());
            recording.close();
            // With no change the same steps must give an unbroken file, which shows that the check
            // before a row does not stop a healthy recording.
            EXPECT_EQ(bytesOf(path), header() + rows(1, before + 1));
            continue;
        }
        EXPECT_EQ(next.message(), stopped(path, change->says(path), before, change->kept));
        if (const QString rowsIn = change->rowsNowIn(path); !rowsIn.isEmpty()) {
            EXPECT_EQ(bytesOf(rowsIn), header() + rows(1, before));
        }
    }
}

// The limit is the process's: a child records under it. The rows that fit
// stay whole; the one that did not leaves no part behind.
TEST_F(RecordingFile, TheFileSizeLimitStopsItInWordsWithWholeRowsKept)
{
    const qint64 head = header().size();
    const QString limitWords =
        QStringLiteral("the file has reached the largest size allowed (the limit of ulimit -f, or of the file system)");
    // A write that crosses the limit may put down the bytes that fit before it fails. One byte
    // over two rows leaves room for the first byte of row 3, one byte under three rows for nearly
    // all of it; either way that part must go again. Below the header's size, open itself has to
    // fail.
    std::vector<std::pair<std::string, qint64>> limits = {
        {"exactly two rows", head + rows(1, 2).size()},
        {"a byte more than two rows", head + rows(1, 2).size() + 1},
        {"a byte short of three rows", head + rows(1, 3).size() - 1},
        {"a byte short of the header", head - 1},
    };
    const unsigned seed = 7;
    std::mt19937 random(seed);
    for (int i = 0; i < 12; ++i)
        limits.emplace_back("seed 7, draw " + std::to_string(i),
                            std::uniform_int_distribution<qint64>(head, head + rows(1, 5).size())(random));
    int n = 0;
    for (const auto& [name, limit] : limits) {
        SCOPED_TRACE(name);
        const QString path = folder(QStringLiteral("limit%1").arg(++n)) + QStringLiteral("/frames %2.csv");
        Child child({"limit", QFile::encodeName(path).toStdString(), std::to_string(limit), "8"});
        // The two names are set in the order written, so the first line is the count and the
        // second the message, as the child prints them.
        const QString count = child.line(), message = child.line();
        EXPECT_EQ(child.finish(), 0);
        if (limit < head) {
            EXPECT_EQ(message,
                      QStringLiteral("Cannot record to ") + path + QStringLiteral(": ") + limitWords +
                          QLatin1Char('.'));
            continue;
        }
        long fit = 0; // rows differ in length: counted, not divided
        // For the limit one byte over two rows, fit goes 0, 1, 2 and stops, as rows 1 to 3 are too
        // long.
        while (fit < 8 && head + rows(1, fit + 1).size() <= limit)
            ++fit;
        EXPECT_EQ(count, QStringLiteral("rows %1").arg(fit));
        EXPECT_EQ(message, stopped(path, limitWords, fit, true));
        EXPECT_EQ(bytesOf(path), header() + rows(1, fit));
    }
}

// flock keeps two programs out of one file; the record lock beside it names
// the one that has it.
TEST_F(RecordingFile, AnotherProgramsRecordingIsRefusedNamingIt)
{
    const QString path = folder(QStringLiteral("shared")) + QStringLiteral("/frames %2.csv");
    // arg() applies to the literal before the path is joined on, so the "%2" in the path stays as
    // it is.
    const auto held = [&](pid_t pid) {
        return path + QStringLiteral(" is being recorded by another program (pid %1).").arg(pid);
    };
    {
        Child first({"hold", QFile::encodeName(path).toStdString()});
        // Waiting for "ready" makes sure that the first child holds the file before anyone else
        // tries; otherwise the order would be chance.
        ASSERT_EQ(first.line(), QStringLiteral("ready"));
        files::Recording here;
        EXPECT_EQ(here.open(path).message(), held(first.pid()));
        // A third program meets the same refusal, and the pid named must still be the first one's,
        // not that of this test, which was just refused.
        Child second({"hold", QFile::encodeName(path).toStdString()});
        EXPECT_EQ(second.line(), held(first.pid()));
    }
    EXPECT_EQ(bytesOf(path), header()) << "only the first wrote: its header";

    // Its end lets the file go; held here, another program is refused naming this one.
    files::Recording here;
    ASSERT_TRUE(here.open(path).ok());
    // The file already holds the first child's header, so only the row is added; the last
    // comparison would show a second header.
    ASSERT_TRUE(here.append(SampleRow(1)).ok());
    Child other({"hold", QFile::encodeName(path).toStdString()});
    EXPECT_EQ(other.line(), held(getpid()));
    files::Recording again; // a second recording in this program: refused too
    // A record lock does not conflict within its own process, but flock does between two separate
    // opens, so it is flock that must refuse here.
    EXPECT_FALSE(again.open(path).ok());
    EXPECT_TRUE(here.append(SampleRow(2)).ok()) << "the refused ones did not disturb it";
    here.close();
    EXPECT_EQ(bytesOf(path), header() + rows(1, 2));
}

} // namespace
