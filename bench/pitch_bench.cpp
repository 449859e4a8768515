// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What the pitch tracker gives and costs. First its figures in sound (these
// depend on no machine): how many readings a second, how exact they are over
// the range, on the cases that instruments and singers bring (a flute's top
// octave, a weak fundamental, wide vibrato, a meend), and how soon after a
// tone's onset its readout comes within 5 cents and within half a cent. Then what listening costs:
// the time to read a second of sound, which is the share of one core it takes (Google Benchmark).
#include "pitch/tracker.h"
#include "tests/pitch/signals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>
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

// The cases that a plain sung tone does not show: a flute's top octave and
// a fundamental a sixth as strong as the second harmonic (the readout's
// error, and how many readings stray more than 50 cents), vibrato as wide
// and fast as singers and string players make it (the readout's distance
// from its centre and its swing, once a second is heard), and a meend (how
// long it is said to move, and how far the readout strays from the pitch
// while it is not).
void hardCases()
{
    std::printf("Instruments' cases (cents: readout median, worst; readings >50 c off):\n");
    const signals::Harmonics flute = {1.0, 0.35, 0.1, 0.05};
    const signals::Harmonics weak = {0.15, 1.0, 0.2, 0.1};
    const std::vector<std::pair<double, signals::Harmonics>> tones = {
        {1650.0, flute},  {1760.0, flute}, {1975.53, flute}, {2093.0, flute},
        {2349.32, flute}, {2500.0, flute}, {196.0, weak},    {65.41, weak}};
    for (const auto &tone : tones) {
        const double f = tone.first;
        const signals::Harmonics &harmonics = tone.second;
        std::vector<float> samples = signals::tone(signals::steady(f), harmonics, 1.5, kRate, 5);
        signals::addNoise(samples, 30.0, 7);
        std::vector<double> readout;
        int stray = 0;
        pitch::Tracker tracker(kRate);
        tracker.feed(samples, [&](const pitch::Reading &r) {
            if (r.pitched && std::abs(signals::centsBetween(r.frequency, f)) > 50.0)
                ++stray;
            if (r.time >= 0.3 && r.time <= 1.45)
                readout.push_back(r.pitched ? std::abs(signals::centsBetween(r.steady, f))
                                            : 1200.0);
        });
        std::printf("  %8.2f Hz %-16s  %.3f  %.3f  %d\n", f,
                    harmonics[0] < 0.5 ? "weak fundamental" : "flute", quantile(readout, 0.5),
                    quantile(readout, 1.0), stray);
    }
    std::printf("Vibrato at 98, 220, 440 and 880 Hz, once a second is heard (cents: the readout "
                "from the centre at worst; its swing, least and most):\n");
    for (const double rate : {5.0, 5.5, 6.0, 7.0}) {
        for (const double depth : {30.0, 50.0}) {
            double worst = 0.0;
            double least = 1e9;
            double most = 0.0;
            for (const double centre : {98.0, 220.0, 440.0, 880.0}) {
                std::vector<float> samples = signals::tone(signals::vibrato(centre, depth, rate),
                                                           signals::voice(0.5), 3.5, kRate, 9);
                signals::addNoise(samples, 30.0, 11);
                double low = 1e9;
                double high = -1e9;
                pitch::Tracker tracker(kRate);
                tracker.feed(samples, [&](const pitch::Reading &r) {
                    if (r.time < 1.3 || r.time > 3.45)
                        return;
                    const double off = r.pitched ? signals::centsBetween(r.steady, centre) : 1200.0;
                    worst = std::max(worst, std::abs(off));
                    low = std::min(low, off);
                    high = std::max(high, off);
                });
                least = std::min(least, high - low);
                most = std::max(most, high - low);
            }
            std::printf("  %.1f Hz, %2.0f cents either way: %.2f; %.2f to %.2f\n", rate, depth,
                        worst, least, most);
        }
    }
    const auto meend = signals::glide(233.08, 200.0, 0.8, 0.5);
    std::vector<float> samples = signals::tone(meend, signals::voice(0.5), 2.4, kRate, 13);
    signals::addNoise(samples, 30.0, 17);
    double stale = 0.0;
    double moving = 0.0;
    pitch::Tracker tracker(kRate);
    tracker.feed(samples, [&](const pitch::Reading &r) {
        if (!r.pitched || r.time < 0.8 || r.time > 1.3)
            return;
        if (r.moving)
            moving += 0.01;
        else
            stale = std::max(stale, std::abs(signals::centsBetween(r.steady, meend(r.time))));
    });
    std::printf("Meend of 200 cents in 0.5 s: said to move for %.2f s of it; the readout, while "
                "not said to move, at most %.1f cents from the pitch\n",
                moving, stale);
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
    hardCases();
    latency();
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
