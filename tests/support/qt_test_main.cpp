// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A widget test gets a QApplication (on the offscreen platform: tests never
// need a real display); a test of a library without widgets, which cannot see
// their headers, gets a QCoreApplication.
#if __has_include(<QApplication>)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Each test starts with no settings, as it does when CTest runs it alone.
class FreshSettings : public ::testing::EmptyTestEventListener {
public:
    explicit FreshSettings(QString dir)
        : dir_(std::move(dir))
    {
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const QDir dir(dir_);
        for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

private:
    QString dir_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The texts the tests compare are English, whatever the language of
    // whoever runs them; so are those of the programs they start.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // The settings of whoever runs the tests are theirs: the tests, and the
    // programs they start, keep the program's settings (under its own names)
    // in a folder of their own, set before anything reads it.
    const QTemporaryDir config;
    if (!config.isValid()) {
        std::fprintf(stderr, "no temporary folder for the settings: %s\n", qPrintable(config.errorString()));
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-scope"));
    QCoreApplication::setApplicationName(QStringLiteral("korvane-scope"));
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(config.path()));
    return RUN_ALL_TESTS();
}
