// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spectrum/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

namespace spectrum {

Spectrum Correlate(std::span<const double> values)
{
    assert(values.size() > static_cast<std::size_t>(kPoints));
    Spectrum out;
    for (int j = 0; j <= kBins; ++j) {
        double re = 0.0;
        double im = 0.0;
        for (int i = 1; i <= kPoints; ++i) {
            const double v = values[i];
            const double a = ((2.0 * kCorrelationPi) * j) * i / kPoints;
            re = re + v * std::cos(a);
            im = im - v * std::sin(a);
        }
        out.re[j] = re;
        out.im[j] = im;
    }
    return out;
}

void ExchangePass(std::span<double> re, std::span<double> im)
{
    const int half = kPoints / 2;
    int j = half;
    for (int i = 1; i <= kPoints - 2; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int k = half;
        while (!(k > j)) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

namespace {

// What each stage works with: its span and the twiddle factor of each m,
// made by the recurrence from cos(P / halfSpan) and -sin(P / halfSpan)
// exactly as the stage loop would make them. The same steps always give the
// same numbers, so they are worked out once rather than on every click.
struct Stage {
    int span, halfSpan;
    std::vector<double> wr, wi; // index m - 1
};

const std::vector<Stage>& stages()
{
    static const std::vector<Stage> table = [] {
        std::vector<Stage> t;
        const int count = static_cast<int>(std::lround(std::log(kPoints) / std::log(2.0)));
        for (int s = 1; s <= count; ++s) {
            Stage stage;
            stage.span = static_cast<int>(std::lround(std::pow(2.0, s)));
            stage.halfSpan = stage.span / 2;
            const double cr = std::cos(kFastPi / stage.halfSpan);
            const double ci = -std::sin(kFastPi / stage.halfSpan);
            double wr = 1.0;
            double wi = 0.0;
            for (int m = 1; m <= stage.halfSpan; ++m) {
                stage.wr.push_back(wr);
                stage.wi.push_back(wi);
                const double previous = wr;
                wr = previous * cr - wi * ci;
                wi = previous * ci + wi * cr;
            }
            t.push_back(std::move(stage));
        }
        return t;
    }();
    return table;
}

} // namespace

void ButterflyStages(std::span<double> re, std::span<double> im)
{
    // Stage by stage, twiddle by twiddle, block by block; the twiddles of each
    // stage are worked out once (stages()).
    const int last = kPoints - 1;
    for (const Stage& stage : stages()) {
        for (int m = 0; m < stage.halfSpan; ++m) {
            const double wr = stage.wr[static_cast<std::size_t>(m)];
            const double wi = stage.wi[static_cast<std::size_t>(m)];
            for (int i = m; i <= last; i += stage.span) {
                const int p = i + stage.halfSpan;
                const double tr = re[p] * wr - im[p] * wi;
                const double ti = re[p] * wi + im[p] * wr;
                re[p] = re[i] - tr;
                im[p] = im[i] - ti;
                re[i] = re[i] + tr;
                im[i] = im[i] + ti;
            }
        }
    }
}

Spectrum FastTransform(std::span<const std::int16_t> values)
{
    assert(values.size() > static_cast<std::size_t>(kPoints));
    std::array<double, kPoints> re{};
    std::array<double, kPoints> im{};
    for (int i = 1; i < kPoints; ++i)
        re[i] = values[i];
    re[0] = values[kPoints]; // the period's last value belongs at position 0

    ExchangePass(re, im);
    ButterflyStages(re, im);

    Spectrum out;
    std::copy_n(re.begin(), kBins + 1, out.re.begin());
    std::copy_n(im.begin(), kBins + 1, out.im.begin());
    return out;
}

} // namespace spectrum
