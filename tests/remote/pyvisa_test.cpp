// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A client no one here wrote: Debian's PyVISA with its pure-Python backend,
// as a script drives a bench scope, against the server over a fake
// instrument whose :DIGitize frame comes a moment later.

#include "remote/server.h"
#include "tests/support/fake_instrument.h"

#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A :DIGitize's frame comes once the event loop runs again, as the board's would: the server is told then.
class DigitizingInstrument : public FakeInstrument {
public:
    remote::Server* server = nullptr;
    remote::Frame next;

    void digitize() override
    {
        FakeInstrument::digitize();
        QTimer::singleShot(0, [this] {
            frame_ = next;
            ++frames_;
            pending_ = false;
            server->instrumentChanged();
        });
    }
};

// 513 samples of every count, two missing.
std::vector<std::int16_t> Samples()
{
    std::vector<std::int16_t> s(513);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>((i * 7) % 256);
    s[10] = -1;
    s[400] = -1;
    return s;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        out.push_back(item);
    return out;
}

std::string Joined(const std::vector<std::int16_t>& samples, bool missingAsZero)
{
    std::string out;
    for (const std::int16_t s : samples) {
        if (!out.empty())
            out += ','; // a character: GCC 12 at -O3 warns falsely (-Wrestrict) on "," + std::string
        out += std::to_string(missingAsZero && s < 0 ? 0 : s);
    }
    return out;
}

TEST(PyVisa, ScriptSetsReadsBackDigitizesReadsEachFormatAndTheErrors)
{
    DigitizingInstrument instrument;
    instrument.calibration_ = {0.02, -2.5, "V"};
    instrument.rate_ = 2000;
    instrument.next = FakeInstrument::MakeFrame(Samples(), 12, 3);
    remote::Server server(instrument);
    instrument.server = &server;
    ASSERT_EQ(server.listen({"127.0.0.1", 0}), QString());

    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral(PYTHON3), {QStringLiteral(PYVISA_CLIENT), QString::number(server.port())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.state() == QProcess::NotRunning; }, 120000));
    ASSERT_EQ(script.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(script.exitCode(), 0);

    std::multimap<std::string, std::string> said;
    std::stringstream out(script.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) {
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos)
            said.emplace(line.substr(0, colon), line.substr(colon + 2));
    }
    const auto one = [&](const std::string& key) { return said.count(key) == 1 ? said.find(key)->second : "<none>"; };
    EXPECT_EQ(one("idn"), "Korvane,Korvane Scope,/dev/ttyUSB0,0.1");
    EXPECT_EQ(one("trigger"), "NORM;100;FALL");
    EXPECT_EQ(instrument.trigger_.mode, analysis::TriggerMode::Normal);
    EXPECT_EQ(instrument.trigger_.level, 100);
    EXPECT_EQ(instrument.trigger_.edge, analysis::Edge::Falling);
    EXPECT_EQ(one("opc"), "1");
    EXPECT_EQ(one("preamble"), "513,5e-04,0.02,-2.5,12,2,3");

    EXPECT_EQ(one("byte"), Joined(Samples(), true));
    EXPECT_EQ(one("word"), Joined(Samples(), false));
    EXPECT_EQ(one("ascii"), Joined(Samples(), false));
    const std::vector<std::string> reals = Split(one("real"));
    ASSERT_EQ(reals.size(), Samples().size());
    for (std::size_t i = 0; i < reals.size(); ++i) {
        const std::int16_t s = Samples()[i];
        if (s < 0)
            EXPECT_EQ(reals[i], "nan") << "sample " << i;
        else
            EXPECT_EQ(std::stof(reals[i]), static_cast<float>(-2.5 + 0.02 * s)) << "sample " << i;
    }

    std::vector<std::string> errors;
    for (auto [it, end] = said.equal_range("error"); it != end; ++it)
        errors.push_back(it->second);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "-113,\"Undefined header;:TRIGger:BANANA\"",
                  "-222,\"Data out of range;level must be from 0 to 255, not 999\"",
                  "-224,\"Illegal parameter value;one of OFF|AUTO|NORMal|SINGle\"",
                  "-109,\"Missing parameter\"",
                  "-161,\"Invalid block data;the block is longer than its header says\"",
                  "0,\"No error\"",
              }));
    EXPECT_EQ(one("idn again"), "Korvane,Korvane Scope,/dev/ttyUSB0,0.1");
}

} // namespace
