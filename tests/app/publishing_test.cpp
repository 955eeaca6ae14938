// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's publishing when the broker never answers: what the person is
// told, and a stop that does not wait for it.

#include "app/publishing.h"
#include "tests/support/hostile_listener.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

values::Frame numbered(long number)
{
    values::Frame f;
    f.samples.fill(static_cast<std::int16_t>(number));
    f.number = number;
    f.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797249787412LL + number));
    return f;
}

TEST(FramePublishing, ABrokerThatNeverAnswersIsSaidAndStoppingDoesNotWaitForIt)
{
    using Kind = HostileListener::Kind;
    const std::pair<const char*, Kind> cases[] = {{"accept queue full", Kind::FullQueue},
                                                  {"a listener that never answers", Kind::Silent}};
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        HostileListener listener(kind);
        const QString port = QString::number(listener.port());
        const auto url = std::get<mqtt::BrokerUrl>(
            mqtt::ParseBrokerUrl(QStringLiteral("mqtt://127.0.0.1:%1/lab/rig").arg(port), mqtt::Use::Publish));
        QStringList log, shown;
        app::FramePublishing publishing(
            url, [&](const QString& line) { log << line; }, nullptr, std::chrono::milliseconds(300));
        QObject::connect(&publishing, &app::FramePublishing::statusChanged,
                         [&](const QString& text) { shown << text; });
        const QString expected =
            QStringLiteral("mqtt://127.0.0.1:%1/lab/rig: cannot reach the broker: no answer from 127.0.0.1:%1 in 0.3 s")
                .arg(port);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.contains(expected); }, 10000)) << qPrintable(shown.join('\n'));
        EXPECT_TRUE(log.contains(expected)) << qPrintable(log.join('\n'));

        for (long n = 1; n <= 3; ++n)
            publishing.takeFrame(numbered(n));
        const auto stopping = std::chrono::steady_clock::now();
        publishing.close();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stopping);
        EXPECT_LT(took.count(), 2000) << "the goal is 100 ms";
        std::cout << name << ": \"Stop publishing\" took " << took.count() << " ms\n";
        EXPECT_EQ(log.last(),
                  QStringLiteral("publishing to mqtt://127.0.0.1:%1/lab/rig stopped: 3 frames the broker had not "
                                 "acknowledged dropped")
                      .arg(port));
    }
}

} // namespace
