// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two transforms alone, against FFTW on the same 512 points.

#include "spectrum/transforms.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> values()
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<double> v(514, 0.0);
    for (int i = 1; i <= 512; ++i)
        v[i] = byte(random);
    return v;
}

void Correlation(benchmark::State& state)
{
    const auto v = values();
    for (auto _ : state)
        benchmark::DoNotOptimize(spectrum::Correlate(v));
}
BENCHMARK(Correlation)->Unit(benchmark::kMicrosecond);

void Radix2(benchmark::State& state)
{
    const auto v = values();
    std::vector<std::int16_t> ints(v.begin(), v.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(spectrum::FastTransform(ints));
}
BENCHMARK(Radix2)->Unit(benchmark::kMicrosecond);

// FFTW with a plan made once (as a well-kept program would), complex input like ours.
void Fftw512(benchmark::State& state)
{
    const auto v = values();
    fftw_complex* in = fftw_alloc_complex(512);
    fftw_complex* out = fftw_alloc_complex(512);
    fftw_plan plan = fftw_plan_dft_1d(512, in, out, FFTW_FORWARD, FFTW_MEASURE);
    for (auto _ : state) {
        for (int p = 0; p < 512; ++p) {
            in[p][0] = v[p == 0 ? 512 : p];
            in[p][1] = 0;
        }
        fftw_execute(plan);
        benchmark::DoNotOptimize(out[1][0]);
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(Fftw512)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
void ExchangeOnly(benchmark::State& state)
{
    std::array<double, 512> re{}, im{};
    for (auto _ : state) {
        spectrum::ExchangePass(re, im);
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(ExchangeOnly)->Unit(benchmark::kMicrosecond);

void ButterfliesOnly(benchmark::State& state)
{
    std::array<double, 512> re{}, im{};
    for (auto _ : state) {
        re[1] = 1;
        spectrum::ButterflyStages(re, im);
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(ButterfliesOnly)->Unit(benchmark::kMicrosecond);
} // namespace
BENCHMARK_MAIN();
