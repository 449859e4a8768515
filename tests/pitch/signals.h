// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Sounds whose pitch is known exactly, for the pitch tracker's tests and
// benchmark: harmonic tones (steady, with vibrato, with a weak fundamental),
// white noise at a stated level, and a breath.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace signals {

// A tone's harmonics: their amplitudes, the fundamental first.
using Harmonics = std::vector<double>;

// Eight harmonics falling as 1/h: a bowed string's or a reed's spectrum.
inline Harmonics eightHarmonics()
{
    return {1.0, 0.5, 1 / 3.0, 0.25, 0.2, 1 / 6.0, 1 / 7.0, 0.125};
}

// A voice's vowel: the second harmonic strongest, the fundamental 20 dB
// below it or missing altogether.
inline Harmonics voice(double fundamental)
{
    return {fundamental, 1.0, 0.6, 0.45, 0.3, 0.25, 0.15, 0.1, 0.08, 0.05};
}

// The pitch of a tone at each moment, in Hz.
using Pitch = std::function<double(double seconds)>;

inline Pitch steady(double frequency)
{
    return [frequency](double) { return frequency; };
}

// A vibrato of `depth` cents either way at `rate` Hz about `centre`.
inline Pitch vibrato(double centre, double depth, double rate)
{
    return [=](double t) {
        return centre * std::exp2(depth * std::sin(2 * std::numbers::pi * rate * t) / 1200.0);
    };
}

// A glide (a meend) of `cents` over `seconds`, starting `at` seconds in,
// from `from` Hz; even in cents, as a voice slides.
inline Pitch glide(double from, double cents, double at, double seconds)
{
    return [=](double t) {
        return from * std::exp2(cents * std::clamp((t - at) / seconds, 0.0, 1.0) / 1200.0);
    };
}

// A tone of `seconds` whose pitch follows `pitch`, with its harmonics (those
// below half the sample rate) in random phases from `seed`, scaled so that
// its RMS is `rms`, after `silence` seconds of nothing. It starts and ends
// with a 5 ms fade, as a played note does.
inline std::vector<float> tone(const Pitch &pitch, const Harmonics &harmonics, double seconds,
                               int rate, unsigned seed = 1, double rms = 0.1, double silence = 0.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> anyPhase(0.0, 2 * std::numbers::pi);
    std::vector<double> phases;
    double power = 0.0;
    for (const double amplitude : harmonics) {
        phases.push_back(anyPhase(random));
        power += amplitude * amplitude / 2.0;
    }
    const double gain = rms / std::sqrt(power);
    const auto start = static_cast<std::size_t>(silence * rate);
    const auto length = static_cast<std::size_t>(seconds * rate);
    const auto fade = static_cast<std::size_t>(0.005 * rate);
    std::vector<float> out(start + length, 0.0f);
    double turned = 0.0; // the fundamental's phase, in turns
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = pitch(t);
        double sample = 0.0;
        for (std::size_t h = 0; h < harmonics.size(); ++h) {
            const double k = static_cast<double>(h + 1);
            if (k * f < rate / 2.0)
                sample += harmonics[h] * std::sin(2 * std::numbers::pi * k * turned + phases[h]);
        }
        double envelope = 1.0;
        if (i < fade)
            envelope = static_cast<double>(i) / static_cast<double>(fade);
        else if (length - i <= fade)
            envelope = static_cast<double>(length - i) / static_cast<double>(fade);
        out[start + i] = static_cast<float>(gain * envelope * sample);
        // The phase advances by the pitch at the middle of the step.
        turned += pitch(t + 0.5 / rate) / rate;
        turned -= std::floor(turned);
    }
    return out;
}

// A plucked string's sound from a tone: a click as the plectrum leaves it,
// then a decay by 60 dB over `decay` seconds.
inline void pluck(std::vector<float> &samples, int rate, double decay, unsigned seed = 5)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> click(0.0, 0.3);
    const auto clickLength = static_cast<std::size_t>(0.004 * rate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double s = static_cast<double>(samples[i]) * std::pow(10.0, -3.0 * t / decay);
        if (i < clickLength)
            s += click(random) * (1.0 - static_cast<double>(i) / static_cast<double>(clickLength));
        samples[i] = static_cast<float>(s);
    }
}

inline double rmsOf(const std::vector<float> &samples)
{
    double sum = 0.0;
    for (const float s : samples)
        sum += static_cast<double>(s) * static_cast<double>(s);
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Adds white noise `below` dB below the samples' own RMS (or at an RMS of
// `rms` where the samples are silent).
inline void addNoise(std::vector<float> &samples, double below, unsigned seed = 7, double rms = 0.0)
{
    const double level = (rms > 0.0 ? rms : rmsOf(samples)) * std::pow(10.0, -below / 20.0);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, level);
    for (float &s : samples)
        s = static_cast<float>(static_cast<double>(s) + noise(random));
}

// A breath: noise through two broad vowel-like resonances, at `rms`.
inline std::vector<float> breath(double seconds, int rate, unsigned seed = 3, double rms = 0.1)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    // Two-pole resonators at 700 and 1200 Hz with 200 and 300 Hz bandwidths.
    struct Resonance {
        double a1, a2;
        double y1 = 0, y2 = 0;
    };
    auto resonance = [rate](double centre, double bandwidth) {
        const double r = std::exp(-std::numbers::pi * bandwidth / rate);
        return Resonance{2 * r * std::cos(2 * std::numbers::pi * centre / rate), -r * r};
    };
    Resonance first = resonance(700, 200);
    Resonance second = resonance(1200, 300);
    std::vector<double> raw(out.size());
    for (double &x : raw) {
        const double n = noise(random);
        const double y = n + first.a1 * first.y1 + first.a2 * first.y2;
        first.y2 = first.y1;
        first.y1 = y;
        const double z = y + second.a1 * second.y1 + second.a2 * second.y2;
        second.y2 = second.y1;
        second.y1 = z;
        x = z;
    }
    double power = 0.0;
    for (const double x : raw)
        power += x * x;
    const double gain = rms / std::sqrt(power / static_cast<double>(raw.size()));
    for (std::size_t i = 0; i < raw.size(); ++i)
        out[i] = static_cast<float>(gain * raw[i]);
    return out;
}

inline double centsBetween(double frequency, double reference)
{
    return 1200.0 * std::log2(frequency / reference);
}

} // namespace signals
