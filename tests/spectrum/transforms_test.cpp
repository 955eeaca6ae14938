// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spectrum/transforms.h"
#include "tests/spectrum/reference.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

struct Signal {
    const char* name;
    std::vector<double> values; // indices 0..513, 1..512 used
};

std::vector<double> make(double (*f)(int))
{
    std::vector<double> v(514, 0.0);
    for (int i = 1; i <= 512; ++i)
        v[i] = f(i);
    return v;
}

std::vector<Signal> signals()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<double> noise(514, 0.0);
    for (int i = 1; i <= 512; ++i)
        noise[i] = byte(random);
    return {
        {"impulse64", make([](int i) { return i == 1 ? 64.0 : 0.0; })},
        {"constant128", make([](int) { return 128.0; })},
        {"sineOnBin5", make([](int i) { return std::round(128 + 100 * std::sin(2 * M_PI * 5 * i / 512)); })},
        {"lastEntryOnly", make([](int i) { return i == 512 ? 200.0 : 0.0; })},
        {"random", noise},
    };
}

std::vector<std::int16_t> integers(const std::vector<double>& v)
{
    std::vector<std::int16_t> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<std::int16_t>(v[i]);
    return out;
}

TEST(Transforms, BothAgreeWithTheReferenceAndWithEachOther)
{
    for (const Signal& s : signals()) {
        const Reference ref = referenceDft(s.values);
        const spectrum::Spectrum slow = spectrum::Correlate(s.values);
        const spectrum::Spectrum fast = spectrum::FastTransform(integers(s.values));
        // "About 1e-5 relative" to the size of the signal: PI and P are rounded constants.
        const double scale = std::max(
            1.0,
            std::accumulate(s.values.begin(), s.values.end(), 0.0, [](double a, double b) { return a + std::abs(b); }));
        for (int k = 1; k <= 256; ++k) {
            EXPECT_NEAR(slow.re[k], double(ref.re[k]), 1e-5 * scale) << s.name << " bin " << k;
            EXPECT_NEAR(slow.im[k], double(ref.im[k]), 1e-5 * scale) << s.name << " bin " << k;
            EXPECT_NEAR(fast.re[k], double(ref.re[k]), 1e-5 * scale) << s.name << " bin " << k;
            EXPECT_NEAR(fast.im[k], double(ref.im[k]), 1e-5 * scale) << s.name << " bin " << k;
            EXPECT_NEAR(fast.re[k], slow.re[k], 1e-5 * scale) << s.name << " bin " << k;
        }
    }
}

TEST(Transforms, ImpulseGivesUnitMagnitudeWithNegativeImaginaryPart)
{
    const auto v = make([](int i) { return i == 1 ? 64.0 : 0.0; });
    for (const auto& [name, s] :
         {std::pair{"BPF", spectrum::Correlate(v)}, std::pair{"BPF-1", spectrum::FastTransform(integers(v))}}) {
        SCOPED_TRACE(name);
        for (int k = 1; k <= 256; ++k) {
            EXPECT_NEAR(std::hypot(s.re[k], s.im[k]) / 64, 1.0, 1e-5) << k;
            if (k < 256) {
                EXPECT_LT(s.im[k], 0) << k;
            }
        }
    }
}

TEST(Transforms, ConstantInputHasNothingOutsideBinZero)
{
    const auto v = make([](int) { return 255.0; });
    const auto slow = spectrum::Correlate(v);
    const auto fast = spectrum::FastTransform(integers(v));
    for (int k = 1; k <= 256; ++k) {
        EXPECT_LT(std::abs(slow.re[k]), 1e-3) << k;
        EXPECT_LT(std::abs(slow.im[k]), 1e-3) << k;
        EXPECT_LT(std::abs(fast.re[k]), 1e-6) << k;
        EXPECT_LT(std::abs(fast.im[k]), 1e-6) << k;
    }
    EXPECT_NEAR(fast.re[0], 255.0 * 512, 1e-6);
}

TEST(Transforms, ExchangePassPutsEachPositionAtItsNineBitReverse)
{
    std::array<double, 512> re{}, im{};
    for (int t = 0; t < 512; ++t) {
        re[t] = t;
        im[t] = -t;
    }
    spectrum::ExchangePass(re, im);
    for (int t = 0; t < 512; ++t) {
        int reversed = 0;
        for (int b = 0; b < 9; ++b)
            reversed |= ((t >> b) & 1) << (8 - b);
        EXPECT_EQ(re[reversed], t) << t;
        EXPECT_EQ(im[reversed], -t) << t;
    }
}

// The stage loop exactly as the transform is defined: m outer, positions inner,
// the twiddle factor advanced by its recurrence after each m.
void stagesAsWritten(std::array<double, 512>& re, std::array<double, 512>& im)
{
    const double P = 3.14159;
    for (int s = 1; s <= 9; ++s) {
        const int span = 1 << s, halfSpan = span / 2;
        double wr = 1, wi = 0;
        const double cr = std::cos(P / halfSpan), ci = -std::sin(P / halfSpan);
        for (int m = 1; m <= halfSpan; ++m) {
            for (int i = m - 1; i <= 511; i += span) {
                const int p = i + halfSpan;
                const double tr = re[p] * wr - im[p] * wi;
                const double ti = re[p] * wi + im[p] * wr;
                re[p] = re[i] - tr;
                im[p] = im[i] - ti;
                re[i] = re[i] + tr;
                im[i] = im[i] + ti;
            }
            const double t = wr;
            wr = t * cr - wi * ci;
            wi = t * ci + wi * cr;
        }
    }
}

TEST(Transforms, ButterfliesGiveTheSameBitsAsTheStageLoopAsWritten)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-300, 300);
    std::array<double, 512> re{}, im{};
    for (int t = 0; t < 512; ++t) {
        re[t] = std::round(value(random));
        im[t] = t % 3 ? 0.0 : value(random);
    }
    auto expectedRe = re, expectedIm = im;
    stagesAsWritten(expectedRe, expectedIm);
    spectrum::ButterflyStages(re, im);
    for (int t = 0; t < 512; ++t) {
        ASSERT_EQ(re[t], expectedRe[t]) << t; // bit for bit, not nearly
        ASSERT_EQ(im[t], expectedIm[t]) << t;
    }
}

} // namespace
