// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What making a Play's sound costs: it is made between the key and the
// sound, so its time adds to the latency of every first Play of an answer.
#include "synth/tones.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double kSa = 261.63;
constexpr int kRate = 48000;

void BM_playInterval(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(synth::playInterval(1.5f, kSa, kRate));
}

void BM_playAgainstEqualTemperament(benchmark::State &state)
{
    const double tempered = std::exp2(7.0 / 12.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(synth::playAgainstEqualTemperament(1.5f, tempered, kSa, kRate));
}

} // namespace

BENCHMARK(BM_playInterval)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_playAgainstEqualTemperament)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
