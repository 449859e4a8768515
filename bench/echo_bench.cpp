// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// What listening costs with the program's own sound taken out: the time to
// read a second of the microphone and of what the program played, which is
// the share of one core that the listener's worker takes (Google Benchmark).
// The drone at full volume reaches the microphone through a room of 0.4 s
// reverberation, 80 ms late; a voice sings over it, or nobody does; with
// headphones the microphone hears the voice alone. Each reads ten seconds
// in a row, so that the canceller works as it does once it knows the room.
#include "echo/voicetracker.h"
#include "synth/tanpura.h"
#include "tests/echo/room.h"
#include "tests/pitch/signals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr int kRate = echo::VoiceTracker::kRate;
constexpr std::size_t kFrame = echo::VoiceTracker::kFrame;
constexpr double kSeconds = 10.0;
constexpr double kSa = 138.5913;

struct Sound {
    std::vector<float> microphone;
    std::vector<float> played;
};

std::vector<float> drone()
{
    synth::Tanpura tanpura(kRate);
    tanpura.setTuning({kSa, synth::FirstString::Pa, 4.0, 1.0});
    std::vector<float> out(static_cast<std::size_t>(kSeconds * kRate));
    tanpura.render(out.data(), out.size());
    return out;
}

std::vector<float> voice(double rms)
{
    auto samples = signals::tone(signals::vibrato(kSa * 1.5, 20.0, 5.5), signals::eightHarmonics(),
                                 kSeconds, kRate, 3, rms);
    signals::addNoise(samples, 30.0);
    return samples;
}

// Ten seconds of the drone, heard by the microphone or not (headphones),
// with a voice 6 dB over it, or none.
Sound sound(bool heard, bool sung)
{
    Sound s{std::vector<float>(static_cast<std::size_t>(kSeconds * kRate), 0.0f), drone()};
    const auto echoed = room::heard(s.played, room::response(0.08, 0.4, 0.7, kRate));
    if (heard)
        s.microphone = echoed;
    if (sung) {
        const auto singing = voice(signals::rmsOf(echoed) * 2.0);
        for (std::size_t i = 0; i < s.microphone.size(); ++i)
            s.microphone[i] += singing[i];
    }
    return s;
}

void BM_listenASecond(benchmark::State &state, const Sound &s)
{
    double sum = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        echo::VoiceTracker tracker;
        state.ResumeTiming();
        for (std::size_t at = 0; at + kFrame <= s.microphone.size(); at += kFrame)
            sum += tracker.read({s.microphone.data() + at, kFrame}, {s.played.data() + at, kFrame})
                       .reading.frequency;
    }
    benchmark::DoNotOptimize(sum);
    // The time per second of sound, in hundredths: the share of one core.
    state.counters["core%"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const Sound kDroneAlone = sound(true, false);
const Sound kSungOverDrone = sound(true, true);
const Sound kHeadphones = sound(false, true);

} // namespace

BENCHMARK_CAPTURE(BM_listenASecond, drone_alone, kDroneAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_listenASecond, sung_over_drone, kSungOverDrone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_listenASecond, headphones, kHeadphones)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
