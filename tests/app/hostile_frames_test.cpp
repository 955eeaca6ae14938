// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Payloads that lie about themselves, published to a board's frame topic: a
// capture from the broker takes none of them, says why, and every row it
// writes is one that opening its file reads back.

#include "analysis/history.h"
#include "app/view.h"
#include "files/recording_reader.h"
#include "tests/support/broker.h"
#include "tests/support/capture_program.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A payload written by hand, so that it may say what the program never would.
std::string Payload(const std::string& time, const std::string& number, const std::string& missing,
                    const std::vector<std::string>& samples, const std::string& suspect = {})
{
    std::string json =
        R"({"time": ")" + time + R"(", "frame": )" + number + R"(, "missing": )" + missing + R"(, "samples": [)";
    for (std::size_t i = 0; i < samples.size(); ++i)
        json += (i > 0 ? ", " : "") + samples[i];
    json += ']';
    if (!suspect.empty())
        json += R"(, "suspect": )" + suspect;
    return json + '}';
}

const std::string kTime = "2026-12-14T12:03:09.412";

// 513 samples of a ramp, those at `gaps` -1 and any in `changed` replaced.
std::vector<std::string> Samples(std::vector<int> gaps = {}, std::vector<std::pair<int, std::string>> changed = {},
                                 std::size_t count = 513)
{
    std::vector<std::string> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::to_string((i * 3) % 256);
    for (int g : gaps)
        samples[static_cast<std::size_t>(g)] = "-1";
    for (const auto& [i, text] : changed)
        samples[static_cast<std::size_t>(i)] = text;
    return samples;
}

std::vector<std::string> AllMissing()
{
    return std::vector<std::string>(513, "-1");
}

struct Hostile {
    const char* name;
    std::string payload;
    const char* why;
};

std::vector<Hostile> HostilePayloads()
{
    return {
        {"no sample came, none said missing", Payload(kTime, "7", "0", AllMissing()),
         "the missing count does not match the samples"},
        {"every sample came, all said missing", Payload(kTime, "7", "513", Samples()),
         "the missing count does not match the samples"},
        {"a time in the year 9999", Payload("9999-12-14T12:03:09.412", "7", "0", Samples()),
         "the time is out of the clock's range"},
        {"a time in the year 1600", Payload("1600-12-14T12:03:09.412", "7", "0", Samples()),
         "the time is out of the clock's range"},
        {"a sample of 256", Payload(kTime, "7", "0", Samples({}, {{9, "256"}})),
         "a sample is not a number from -1 to 255"},
        {"a sample of -2", Payload(kTime, "7", "0", Samples({}, {{9, "-2"}})),
         "a sample is not a number from -1 to 255"},
        {"a sample between counts", Payload(kTime, "7", "0", Samples({}, {{9, "3.5"}})),
         "a sample is not a number from -1 to 255"},
        {"a suspect count past 513", Payload(kTime, "7", "0", Samples(), "514"), "the suspect count is not 0 to 513"},
        {"a suspect sample that never came", Payload(kTime, "7", "513", AllMissing(), "1"),
         "the suspect count is more than the samples that came"},
        {"512 samples", Payload(kTime, "7", "0", Samples({}, {}, 512)), "not 513 samples"},
        {"a negative frame number", Payload(kTime, "-7", "0", Samples()), "the frame number is not a number from 0"},
        {"a missing count in quotes", Payload(kTime, "7", "\"0\"", Samples()), "the missing count is not 0 to 513"},
        {"not JSON", "time=now", "not a JSON object"},
        {"a JSON array", "[1, 2, 3]", "not a JSON object"},
        {"an empty payload", "", "not a JSON object"},
    };
}

void Publish(const Broker& broker, const std::string& topic, const std::string& payload)
{
    std::vector<std::string> args{MOSQUITTO_PUB, "-h", "127.0.0.1", "-p", std::to_string(broker.port()),
                                  "-q",          "1",  "-t",        topic};
    if (payload.empty())
        args.push_back("-n");
    else
        args.insert(args.end(), {"-m", payload});
    Child pub(args, "/dev/null");
    ASSERT_EQ(pub.exitCode(), 0) << "mosquitto_pub";
}

values::Samples Counts(const std::vector<std::string>& samples)
{
    values::Samples counts{};
    EXPECT_EQ(samples.size(), counts.size());
    for (std::size_t i = 0; i < counts.size() && i < samples.size(); ++i)
        counts[i] = static_cast<std::int16_t>(std::stoi(samples[i]));
    return counts;
}

// The same hostile payloads between three true frames, into a recording and
// into a session: the three frames written and read back, nothing else.
TEST(HostileFrames, ACaptureFromABrokerWritesOnlyFramesItsOwnViewTakes)
{
    Broker broker;
    const std::vector<Hostile> hostile = HostilePayloads();
    const std::vector<std::vector<std::string>> good = {Samples(), Samples({5, 400}), Samples({0, 512})};
    const std::vector<std::string> goodPayloads = {Payload(kTime, "1", "0", good[0]),
                                                   Payload("2026-12-14T12:03:09.912", "2", "2", good[1]),
                                                   Payload("2026-12-14T12:03:10.412", "3", "2", good[2], "511")};
    QTemporaryDir folder;
    int run = 0;
    for (const char* name : {"watched.csv", "watched.sr"}) {
        SCOPED_TRACE(name);
        const std::string base = "lab" + std::to_string(++run);
        const std::string path = folder.filePath(QLatin1String(name)).toStdString();
        const std::string errors = folder.filePath(QStringLiteral("errors")).toStdString();
        Program capture({"--capture", "3", "--subscribe", broker.url(base + "/+"), "--output", path}, errors);
        ASSERT_TRUE(WaitFor([&] { return broker.log().find(base + "/+/frame") != std::string::npos; }))
            << "the capture never subscribed: " << textOf(errors);
        const std::string topic = base + "/rig/frame";
        Publish(broker, topic, goodPayloads[0]);
        for (const Hostile& h : hostile)
            Publish(broker, topic, h.payload);
        Publish(broker, topic, goodPayloads[1]);
        Publish(broker, topic, goodPayloads[2]);
        EXPECT_EQ(capture.exitCode(), 4) << "frames with samples missed: " << textOf(errors);

        const std::string said = textOf(errors);
        const std::string skipped = std::to_string(hostile.size()) +
            " messages on a frame topic were not frames, skipped: " + hostile[0].why + ", " + hostile[1].why + ", " +
            hostile[2].why + ", \u2026";
        EXPECT_NE(said.find(skipped), std::string::npos) << said;

        std::vector<values::Frame> frames;
        QStringList notes;
        ASSERT_TRUE(files::ReadRecording(QString::fromStdString(path), 100, frames, notes).ok());
        EXPECT_EQ(notes, QStringList()) << "every row written is read back";
        ASSERT_EQ(frames.size(), good.size());
        const bool session = std::string(name).ends_with(".sr");
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_EQ(frames[f].samples, Counts(good[f])) << "frame " << f + 1;
            EXPECT_EQ(frames[f].missing, f == 0 ? 0 : 2) << "frame " << f + 1;
            if (!session) {
                EXPECT_EQ(frames[f].suspect, f == 2 ? 511 : 0) << "frame " << f + 1;
            }
        }

        QStringList told;
        const auto window =
            app::ViewRecording(QString::fromStdString(path), folder.path(), [&](const QString& text) { told << text; });
        QSignalSpy opened(window.get(), &analysis::AnalysisWindow::recordingOpened);
        ASSERT_TRUE(opened.wait(20000));
        EXPECT_EQ(window->history().size(), good.size());
        EXPECT_EQ(told, QStringList()) << "--view refuses no row of it";
    }
}

} // namespace
