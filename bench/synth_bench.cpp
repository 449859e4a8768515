// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What making a Play's sound costs: it is made between the key and the
// sound, so its time adds to the latency of every first Play of an answer.
// And what the tanpura drone costs: it is made as it plays, for as long as
// the musician practises, so its time is a share of a core for all that
// while.
#include "synth/tanpura.h"
#include "synth/tones.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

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

// A minute of drone, made in the 10 ms pieces a sound server asks for. The
// processor time per iteration ("CPU") is the cost of a minute; "core%" is
// that as a share of one core (at most 1 %), and "partials" how many
// partials were made at a time, on average. The argument is Sa in
// hundredths of a hertz: a low Sa has the most partials to make.
void BM_tanpuraMinute(benchmark::State &state)
{
    const double sa = static_cast<double>(state.range(0)) / 100.0;
    constexpr std::size_t kPiece = kRate / 100;
    std::vector<float> piece(kPiece);
    double partials = 0.0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        synth::Tanpura tanpura(kRate);
        synth::TanpuraTuning tuning;
        tuning.sa = sa;
        tanpura.setTuning(tuning);
        tanpura.restart();
        double sum = 0.0;
        for (int i = 0; i < 60 * 100; ++i) {
            tanpura.render(piece.data(), piece.size());
            sum += static_cast<double>(tanpura.partialsAtWork());
        }
        partials = sum / (60 * 100);
        benchmark::DoNotOptimize(piece.data());
    }
    // Processor seconds per second of drone, in per cent.
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["core%"] = 100.0 * seconds / (60.0 * static_cast<double>(state.iterations()));
    state.counters["partials"] = partials;
}

} // namespace

BENCHMARK(BM_tanpuraMinute)
    ->Arg(13059) // Sa C♯3, a common Sa for a man's voice
    ->Arg(20766) // G♯3, for a woman's
    ->Arg(6541)  // C2, as low as voices go
    ->Arg(2000)  // 20 Hz, the lowest Sa that can be set
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_playInterval)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_playAgainstEqualTemperament)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
