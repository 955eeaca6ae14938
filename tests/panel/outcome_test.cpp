// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "panel/outcome.h"
#include "tests/support/qt_print.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using panel::Outcome;

const QString kFailure = QStringLiteral("Could not write \"Y.dat\": disk full.");

struct MessageCase {
    const char* name;
    QStringList replaced;
    QString says;
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class Outcomes : public ::testing::TestWithParam<MessageCase> { };

TEST_P(Outcomes, NameWhatWasAlreadyReplaced)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(Outcome::Failed(kFailure).afterReplacing(c.replaced).message(), c.says);
}

INSTANTIATE_TEST_SUITE_P(
    Replaced, Outcomes,
    ::testing::Values(
        MessageCase{"none", {}, kFailure},
        MessageCase{"one",
                    {QStringLiteral("X.dat")},
                    kFailure + QStringLiteral(" This command had already replaced \"X.dat\" before it stopped.")},
        MessageCase{"two",
                    {QStringLiteral("X.dat"), QStringLiteral("ReX.dat")},
                    kFailure +
                        QStringLiteral(" This command had already replaced \"X.dat\" and \"ReX.dat\" before it "
                                       "stopped.")},
        // A name holding %1 stays as it is.
        MessageCase{"three",
                    {QStringLiteral("%1.dat"), QStringLiteral("X.dat"), QStringLiteral("ReX.dat")},
                    kFailure +
                        QStringLiteral(" This command had already replaced \"%1.dat\", \"X.dat\" and "
                                       "\"ReX.dat\" before it stopped.")}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(Outcome, DoneSaysNothingAndKeepsNoNames)
{
    const Outcome done = Outcome::Done().afterReplacing({QStringLiteral("X.dat")});
    EXPECT_TRUE(done.ok());
    EXPECT_TRUE(done.message().isEmpty());
}

// Marks every text of the outcome's context, keeping its %1, %2.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1String(context) == QLatin1String("panel") ? QStringLiteral("<%1>").arg(QLatin1String(source))
                                                                : QString();
    }
    bool isEmpty() const override { return false; }
};

TEST(Outcome, TheSentenceAboutReplacedFilesIsTranslated)
{
    MarkingTranslator marking;
    ASSERT_TRUE(QCoreApplication::installTranslator(&marking));
    const QString said = Outcome::Failed(QStringLiteral("stopped."))
                             .afterReplacing({QStringLiteral("X.dat"), QStringLiteral("ReX.dat")})
                             .message();
    QCoreApplication::removeTranslator(&marking);
    EXPECT_EQ(said,
              QStringLiteral("stopped. <This command had already replaced <\"X.dat\" and \"ReX.dat\"> before it "
                             "stopped.>"));
}

} // namespace
