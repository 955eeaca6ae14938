#include "transforms.h"

#include <cassert>
#include <cmath>
#include <utility>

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

void ButterflyStages(std::span<double> re, std::span<double> im)
{
    const int last = kPoints - 1;
    const int stages = static_cast<int>(std::lround(std::log(kPoints) / std::log(2.0)));
    for (int s = 1; s <= stages; ++s) {
        const int span = static_cast<int>(std::lround(std::pow(2.0, s)));
        const int halfSpan = span / 2;
        double wr = 1.0;
        double wi = 0.0;
        const double cr = std::cos(kFastPi / halfSpan);
        const double ci = -std::sin(kFastPi / halfSpan);
        for (int m = 1; m <= halfSpan; ++m) {
            for (int i = m - 1; i <= last; i += span) {
                const int p = i + halfSpan;
                const double tr = re[p] * wr - im[p] * wi;
                const double ti = re[p] * wi + im[p] * wr;
                re[p] = re[i] - tr;
                im[p] = im[i] - ti;
                re[i] = re[i] + tr;
                im[i] = im[i] + ti;
            }
            const double previous = wr;
            wr = previous * cr - wi * ci;
            wi = previous * ci + wi * cr;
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
    re[0] = values[kPoints];  // the period's last value belongs at position 0

    ExchangePass(re, im);
    ButterflyStages(re, im);

    Spectrum out;
    for (int k = 1; k <= kBins; ++k) {
        out.re[k] = re[k];
        out.im[k] = im[k];
    }
    out.re[0] = re[0];
    out.im[0] = im[0];
    return out;
}

} // namespace spectrum
