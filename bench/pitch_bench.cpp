// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What the pitch tracker gives and costs. First its figures in sound (these
// depend on no machine): how many readings a second, how exact they are over
// the range, and how soon after a tone's onset its readout comes within 5
// cents and within half a cent. Then what listening costs: the time to read
// a second of sound, which is the share of one core it takes (Google
// Benchmark).
#include "pitch/tracker.h"
#include "tests/pitch/signals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 48000;

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(
        std::lround(q * static_cast<double>(values.size() - 1)))];
}

// Pitches spread evenly in cents over 55 to 1500 Hz.
std::vector<double> range(int count)
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(55.0 * std::pow(1500.0 / 55.0, i / static_cast<double>(count - 1)));
    return out;
}

// Readout errors over the last second of 1.5 s tones, with eight harmonics
// and white noise 30 dB below.
void accuracy()
{
    std::vector<double> readout;
    std::vector<double> trace;
    std::size_t readings = 0;
    unsigned seed = 1;
    for (const double f : range(48)) {
        std::vector<float> samples =
            signals::tone(signals::steady(f), signals::eightHarmonics(), 1.5, kRate, ++seed);
        signals::addNoise(samples, 30.0, ++seed);
        pitch::Tracker tracker(kRate);
        tracker.feed(samples, [&](const pitch::Reading &r) {
            ++readings;
            if (r.time < 0.45 || r.time > 1.45)
                return;
            readout.push_back(r.pitched ? std::abs(signals::centsBetween(r.steady, f)) : 1200.0);
            trace.push_back(r.pitched ? std::abs(signals::centsBetween(r.frequency, f)) : 1200.0);
        });
    }
    std::printf("Readings: %.0f a second of sound\n", static_cast<double>(readings) / (48 * 1.5));
    std::printf("Accuracy, 48 tones 55-1500 Hz, 8 harmonics, noise 30 dB below "
                "(cents: median, 95th percentile, worst):\n");
    std::printf("  readout %.3f  %.3f  %.3f\n", quantile(readout, 0.5), quantile(readout, 0.95),
                quantile(readout, 1.0));
    std::printf("  trace   %.3f  %.3f  %.3f\n", quantile(trace, 0.5), quantile(trace, 0.95),
                quantile(trace, 1.0));
}

// From a tone's onset after silence to the reading after which the readout
// stays within `cents`, in ms of sound, over eight onsets at each pitch.
void latency()
{
    std::printf("From a tone's onset to its readout (ms of sound: median, worst of 8 onsets):\n"
                "   pitch Hz   first reading   within 5 cents   within 0.5 cents\n");
    std::vector<double> all5;
    std::vector<double> all05;
    for (const double f : range(12)) {
        std::vector<double> first;
        std::vector<double> within5;
        std::vector<double> within05;
        for (unsigned seed = 1; seed <= 8; ++seed) {
            // Onsets at every fraction of a reading's hundredth of a second.
            const double silence = 0.3 + 0.00125 * seed;
            std::vector<float> samples = signals::tone(
                signals::steady(f), signals::eightHarmonics(), 1.0, kRate, seed, 0.1, silence);
            signals::addNoise(samples, 30.0, seed + 100, 0.1);
            pitch::Tracker tracker(kRate);
            double firstAt = -1.0;
            double settled5 = -1.0;
            double settled05 = -1.0;
            tracker.feed(samples, [&](const pitch::Reading &r) {
                if (r.time < silence || r.time > silence + 0.95)
                    return;
                const double since = 1000.0 * (r.time - silence);
                const double off = r.pitched ? std::abs(signals::centsBetween(r.steady, f)) : 1e9;
                if (r.pitched && firstAt < 0.0)
                    firstAt = since;
                settled5 = off > 5.0 ? -1.0 : (settled5 < 0.0 ? since : settled5);
                settled05 = off > 0.5 ? -1.0 : (settled05 < 0.0 ? since : settled05);
            });
            first.push_back(firstAt);
            within5.push_back(settled5);
            within05.push_back(settled05);
            all5.push_back(settled5);
            all05.push_back(settled05);
        }
        std::printf("   %8.1f   %4.0f  %4.0f       %4.0f  %4.0f       %4.0f  %4.0f\n", f,
                    quantile(first, 0.5), quantile(first, 1.0), quantile(within5, 0.5),
                    quantile(within5, 1.0), quantile(within05, 0.5), quantile(within05, 1.0));
    }
    std::printf("  all pitches: within 5 cents %.0f ms (worst %.0f), within 0.5 cents %.0f ms "
                "(worst %.0f)\n",
                quantile(all5, 0.5), quantile(all5, 1.0), quantile(all05, 0.5),
                quantile(all05, 1.0));
}

// A second of sound, fed in the hundredths of a second that a record stream
// delivers: its time is the share of one core that listening takes.
void BM_readASecond(benchmark::State &state, std::vector<float> samples)
{
    pitch::Tracker tracker(kRate);
    double sum = 0.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < samples.size(); i += 480)
            tracker.feed({samples.data() + i, 480},
                         [&](const pitch::Reading &r) { sum += r.frequency; });
    }
    benchmark::DoNotOptimize(sum);
}

std::vector<float> sung(double f)
{
    std::vector<float> samples =
        signals::tone(signals::vibrato(f, 30.0, 5.5), signals::voice(0.3), 1.0, kRate);
    signals::addNoise(samples, 30.0);
    return samples;
}

std::vector<float> noise()
{
    std::vector<float> samples(kRate, 0.0f);
    signals::addNoise(samples, 0.0, 3, 0.05);
    return samples;
}

} // namespace

BENCHMARK_CAPTURE(BM_readASecond, sung_55Hz, sung(55.0))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_readASecond, sung_220Hz, sung(220.0))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_readASecond, sung_1500Hz, sung(1500.0))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_readASecond, noise, noise())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_readASecond, silence, std::vector<float>(kRate, 0.0f))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    accuracy();
    latency();
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
