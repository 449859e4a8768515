// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "synth/tones.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace synth {

namespace {

// A tone with a few harmonics, as a bowed or blown instrument has: mistuned
// intervals then beat audibly, where pure sine waves would hardly tell.
constexpr std::array<double, 6> kHarmonics = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16};
constexpr double kFadeSeconds = 0.010; // no clicks at a tone's start and end

// The loudest a sample can get is every harmonic of two tones at its peak at
// once; scaling for that keeps every dyad below full scale, whatever its ratio.
double gain()
{
    double sum = 0.0;
    for (const double amplitude : kHarmonics)
        sum += amplitude;
    return 0.9 / (2.0 * sum);
}

// Some tones sounding together for a while.
struct Moment {
    std::vector<double> frequencies;
    double seconds;
};

// Why a tone is not played: `lead` names it ("its tone"). Its frequency is
// given where it reads as one; beyond hearing, the words say so, never with
// a number of forty digits.
std::string reasonNotToPlayTone(double frequency, const std::string &lead = "Not played: its tone")
{
    constexpr double kHighestHeard = 20000.0;
    constexpr double kLowestShown = 0.01; // the lowest that two decimals show
    if (!(frequency <= kHighestHeard))
        return lead + " lies above 20 kHz, beyond hearing";
    if (!(frequency >= kLowestShown))
        return lead + " lies far below the 20 Hz that ears hear as a pitch";
    // to_chars, as the answer does: no locale's decimal comma.
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), frequency,
                                         std::chars_format::fixed, frequency < kLowest ? 2 : 0);
    const std::string hertz = ec == std::errc{} ? std::string(buffer.data(), end) : "?";
    if (!(frequency >= kLowest))
        return lead + ", " + hertz + " Hz, lies below the 20 Hz that ears hear as a pitch";
    return lead + ", " + hertz + " Hz, lies above the 16 kHz that ears and speakers play well";
}

// Adds a tone of `frequency`, with its harmonics below half the sample rate,
// to out[i] for i in [0, length). A sine per sample and harmonic would take
// most of the time between the key and the sound (about 8 ms for an
// interval's two seconds); instead each harmonic is a phasor that turns by
// its step every sample. The harmonics turn side by side, independent of one
// another, so the processor works on all of them at once. Each phasor is set
// afresh from sin and cos every kExactEvery samples, so that rounding never
// builds up (it stays near 1e-13).
void addTone(float *out, std::size_t length, double frequency, double rate, double level)
{
    constexpr std::size_t kExactEvery = 1024;
    constexpr std::size_t kCount = kHarmonics.size();
    // A harmonic that would fold back as a false tone keeps amplitude 0.
    std::array<double, kCount> step{};
    std::array<double, kCount> amplitude{};
    std::array<double, kCount> turnCos{};
    std::array<double, kCount> turnSin{};
    for (std::size_t h = 0; h < kCount; ++h) {
        const double partial = frequency * static_cast<double>(h + 1);
        if (partial >= rate / 2.0)
            break;
        step[h] = 2.0 * std::numbers::pi * partial / rate;
        amplitude[h] = level * kHarmonics[h];
        turnCos[h] = std::cos(step[h]);
        turnSin[h] = std::sin(step[h]);
    }
    std::array<double, kCount> c{}; // the phasors
    std::array<double, kCount> s{};
    for (std::size_t block = 0; block < length; block += kExactEvery) {
        for (std::size_t h = 0; h < kCount; ++h) {
            c[h] = std::cos(step[h] * static_cast<double>(block));
            s[h] = std::sin(step[h] * static_cast<double>(block));
        }
        const std::size_t end = std::min(length, block + kExactEvery);
        for (std::size_t i = block; i < end; ++i) {
            double sum = 0.0;
            for (std::size_t h = 0; h < kCount; ++h) {
                sum += amplitude[h] * s[h];
                const double turned = c[h] * turnCos[h] - s[h] * turnSin[h];
                s[h] = s[h] * turnCos[h] + c[h] * turnSin[h];
                c[h] = turned;
            }
            out[i] += static_cast<float>(sum);
        }
    }
}

bool audible(double frequency) { return frequency >= kLowest && frequency <= kHighest; }

Sound render(const std::vector<Moment> &moments, int sampleRate)
{
    for (const Moment &moment : moments)
        for (const double frequency : moment.frequencies)
            if (!audible(frequency))
                return {{}, reasonNotToPlayTone(frequency)};

    const double rate = sampleRate;
    const double level = gain();
    Sound sound;
    for (const Moment &moment : moments) {
        const auto length = static_cast<std::size_t>(std::lround(moment.seconds * rate));
        const auto fade = static_cast<std::size_t>(std::lround(kFadeSeconds * rate));
        const std::size_t begin = sound.samples.size();
        sound.samples.resize(begin + length, 0.0f);
        for (const double frequency : moment.frequencies)
            addTone(&sound.samples[begin], length, frequency, rate, level);
        // A raised-cosine fade in and out; the first and the last sample of
        // each moment are silent.
        for (std::size_t i = 0; i < fade && i < length; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(fade);
            const auto envelope = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
            sound.samples[begin + i] *= envelope;
            sound.samples[begin + length - 1 - i] *= envelope;
        }
    }
    return sound;
}

} // namespace

std::string reasonNotToPlay(float ratio, double sa)
{
    const double tone = sa * static_cast<double>(ratio);
    return audible(tone) ? std::string() : reasonNotToPlayTone(tone);
}

Sound playInterval(float ratio, double sa, int sampleRate)
{
    const double tone = sa * static_cast<double>(ratio);
    return render({{{sa}, 0.6}, {{tone}, 0.6}, {{sa, tone}, 0.9}}, sampleRate);
}

std::string reasonNotToPlayAgainstEqualTemperament(float ratio, double equalTemperedRatio,
                                                   double sa)
{
    std::string why = reasonNotToPlay(ratio, sa);
    const double neighbour = sa * equalTemperedRatio;
    if (why.empty() && !audible(neighbour))
        why = reasonNotToPlayTone(neighbour,
                                  "Not played against equal temperament: its equal-tempered "
                                  "neighbour");
    return why;
}

Sound playAgainstEqualTemperament(float ratio, double equalTemperedRatio, double sa, int sampleRate)
{
    if (std::string why = reasonNotToPlayAgainstEqualTemperament(ratio, equalTemperedRatio, sa);
        !why.empty())
        return {{}, why};
    const double tone = sa * static_cast<double>(ratio);
    return render({{{sa, tone}, 1.0}, {{sa, sa * equalTemperedRatio}, 1.0}}, sampleRate);
}

Sound playSequence(const std::vector<double> &ratios, double sa, double seconds, int sampleRate)
{
    std::vector<Moment> moments;
    moments.reserve(ratios.size());
    for (const double ratio : ratios)
        moments.push_back({{sa * ratio}, seconds});
    return render(moments, sampleRate);
}

Sound playTone(double frequency, double seconds, int sampleRate)
{
    return render({{{frequency}, seconds}}, sampleRate);
}

} // namespace synth
