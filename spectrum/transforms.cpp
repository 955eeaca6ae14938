#include "spectrum/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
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

// Two doubles side by side; the compiler maps them onto vector registers.
using Pair = double __attribute__((vector_size(16)));
Pair load(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store(double* p, Pair v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

void ButterflyStages(std::span<double> re, std::span<double> im)
{
    // The butterflies of one stage touch disjoint pairs of positions, so taking
    // them block by block (rather than m by m), two neighbours at a time, gives
    // the same numbers: each lane does the same multiplications, additions and
    // subtractions in the same order.
    const int last = kPoints - 1;
    for (const Stage& stage : stages()) {
        const int halfSpan = stage.halfSpan;
        const double* wrs = stage.wr.data();
        const double* wis = stage.wi.data();
        for (int block = 0; block <= last; block += stage.span) {
            double* reI = re.data() + block;
            double* imI = im.data() + block;
            double* reP = reI + halfSpan;
            double* imP = imI + halfSpan;
            int m = 0;
            for (; m + 2 <= halfSpan; m += 2) {
                const Pair wr = load(wrs + m), wi = load(wis + m);
                const Pair rp = load(reP + m), ip = load(imP + m);
                const Pair ri = load(reI + m), ii = load(imI + m);
                const Pair tr = rp * wr - ip * wi;
                const Pair ti = rp * wi + ip * wr;
                store(reP + m, ri - tr);
                store(imP + m, ii - ti);
                store(reI + m, ri + tr);
                store(imI + m, ii + ti);
            }
            for (; m < halfSpan; ++m) {
                const double wr = wrs[m];
                const double wi = wis[m];
                const double tr = reP[m] * wr - imP[m] * wi;
                const double ti = reP[m] * wi + imP[m] * wr;
                reP[m] = reI[m] - tr;
                imP[m] = imI[m] - ti;
                reI[m] = reI[m] + tr;
                imI[m] = imI[m] + ti;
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
