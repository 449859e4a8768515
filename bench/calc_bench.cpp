// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// How getval, centsAnswer and describeEntry grow with the entry's length:
// chains such as "3/2*4/3*5/4..." from 16 characters up to the entry box's
// 32767; and describeEntry on the slowest exact ratio found.
#include "calc/cents.h"
#include "calc/description.h"
#include "calc/getval.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string chain(std::size_t length)
{
    static const std::string pieces[] = {"3/2", "*4/3", "*5/4", "/9/8", "*1.0625", "/2e0"};
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i)
        text += pieces[i % std::size(pieces)];
    text.resize(length);
    return text;
}

void BM_getval(benchmark::State &state)
{
    const std::string text = chain(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::getval(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_centsAnswer(benchmark::State &state)
{
    const std::string text = chain(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::centsAnswer(text));
    state.SetComplexityN(state.range(0));
}

void BM_describeEntry(benchmark::State &state)
{
    const std::string text = chain(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::describeEntry(text));
    state.SetComplexityN(state.range(0));
}

// Each side the product of two 32-bit primes: the hardest 64-bit numbers to
// factor for the exact ratio's primes.
void BM_describeEntrySemiprimes(benchmark::State &state)
{
    const std::string text = "18446743979220271189/18446743369334921507";
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::describeEntry(text));
}

} // namespace

BENCHMARK(BM_describeEntry)->RangeMultiplier(2)->Range(16, 32767)->Arg(32767)->Complexity();
BENCHMARK(BM_describeEntrySemiprimes);
BENCHMARK(BM_getval)->RangeMultiplier(2)->Range(16, 32767)->Arg(32767)->Complexity();
BENCHMARK(BM_centsAnswer)->RangeMultiplier(2)->Range(16, 32767)->Arg(32767)->Complexity();

BENCHMARK_MAIN();
