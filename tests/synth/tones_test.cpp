// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "synth/tones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kSa = 261.63; // middle C, the Sa of a first start

constexpr int kRate = 48000;

// The frequency of the component near `guess` in samples [begin, end): the
// component's phase is measured in two Hann-windowed stretches 0.3 s apart,
// and how far it turned between them tells the frequency to far below a
// hundredth of a cent, where a spectrum's bins would be whole hertz apart.
double measureFrequency(const std::vector<float> &samples, std::size_t begin, double guess)
{
    const auto stretch = static_cast<std::size_t>(0.1 * kRate);
    const auto apart = static_cast<std::size_t>(0.3 * kRate);
    const auto phaseAt = [&](std::size_t from) {
        std::complex<double> sum;
        for (std::size_t i = 0; i < stretch; ++i) {
            const double n = static_cast<double>(from + i);
            const double hann =
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / stretch);
            sum += static_cast<double>(samples[from + i]) * hann *
                   std::polar(1.0, -2 * std::numbers::pi * guess * n / kRate);
        }
        return std::arg(sum);
    };
    double turned = phaseAt(begin + apart) - phaseAt(begin);
    turned = std::remainder(turned, 2 * std::numbers::pi);
    return guess + turned / (2 * std::numbers::pi * static_cast<double>(apart) / kRate);
}

// How loud the component at `frequency` is in samples [begin, begin + 0.1 s).
double levelAt(const std::vector<float> &samples, std::size_t begin, double frequency,
               int rate = kRate)
{
    const auto stretch = static_cast<std::size_t>(0.1 * rate);
    std::complex<double> sum;
    for (std::size_t i = 0; i < stretch; ++i) {
        const double n = static_cast<double>(i);
        sum += static_cast<double>(samples[begin + i]) *
               std::polar(1.0, -2 * std::numbers::pi * frequency * n / rate);
    }
    return 2 * std::abs(sum) / static_cast<double>(stretch);
}

double cents(double a, double b) { return 1200 * std::log2(a / b); }

struct IntervalCase {
    const char *name;
    float ratio;
};

void PrintTo(const IntervalCase &c, std::ostream *out) { *out << c.ratio; }

class PlayInterval : public testing::TestWithParam<IntervalCase>
{
};

TEST_P(PlayInterval, SoundsSaThenTheToneThenBoth)
{
    const float ratio = GetParam().ratio;
    const synth::Sound sound = synth::playInterval(ratio, kSa, kRate);
    ASSERT_TRUE(sound.reason.empty()) << sound.reason;
    EXPECT_EQ(synth::reasonNotToPlay(ratio, kSa), "");
    const double seconds = static_cast<double>(sound.samples.size()) / kRate;
    EXPECT_GT(seconds, 1.8);
    EXPECT_LT(seconds, 2.4);

    // Sa alone, then the tone alone, each measured from 0.1 s into its part.
    const auto at = [](double second) { return static_cast<std::size_t>(second * kRate); };
    const double sa = measureFrequency(sound.samples, at(0.1), kSa);
    const double tone = measureFrequency(sound.samples, at(0.7), kSa * static_cast<double>(ratio));
    EXPECT_NEAR(cents(sa, kSa), 0.0, 0.01);
    EXPECT_NEAR(cents(tone / sa, static_cast<double>(ratio)), 0.0, 0.01);

    // Then both at once.
    EXPECT_GT(levelAt(sound.samples, at(1.5), kSa), 0.05);
    EXPECT_GT(levelAt(sound.samples, at(1.5), kSa * static_cast<double>(ratio)), 0.05);

    float peak = 0;
    for (const float sample : sound.samples)
        peak = std::max(peak, std::abs(sample));
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    EXPECT_EQ(sound.samples.front(), 0.0f);
    EXPECT_EQ(sound.samples.back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PlayInterval,
                         testing::Values(IntervalCase{"Fifth", 3.0f / 2.0f},
                                         IntervalCase{"MajorThird", 5.0f / 4.0f},
                                         IntervalCase{"HarmonicSeventh", 7.0f / 4.0f},
                                         IntervalCase{"FifthDown", 2.0f / 3.0f},
                                         IntervalCase{"SyntonicComma", 81.0f / 80.0f},
                                         IntervalCase{"Octave", 2.0f}),
                         [](const auto &row) { return std::string(row.param.name); });

// Where one part ends and the next begins, both fade to silence: no click.
TEST(PlayInterval, NoClicksWhereTonesStartAndStop)
{
    const synth::Sound sound = synth::playInterval(1.5f, kSa, kRate);
    for (const double second : {0.6, 1.2}) {
        const auto boundary = static_cast<std::size_t>(second * kRate);
        for (std::size_t i = boundary - 5; i < boundary + 5; ++i)
            EXPECT_LT(std::abs(sound.samples[i]), 0.01f) << "at sample " << i;
    }
}

// The tones are made by turning phasors; whatever rounding they gather must
// not drift the pitch or the level of a long tone, nor glitch where a phasor
// is set afresh.
TEST(PlayTone, KeepsItsPitchAndLevelToTheEnd)
{
    // Whole cycles in levelAt's 0.1 s, for it and each harmonic, so that the
    // measured level does not depend on the phase.
    const double frequency = 1000.0;
    const synth::Sound sound = synth::playTone(frequency, 30.0, kRate);
    ASSERT_TRUE(sound.reason.empty());
    const std::size_t nearEnd = sound.samples.size() - kRate;
    EXPECT_NEAR(cents(measureFrequency(sound.samples, nearEnd, frequency), frequency), 0.0, 0.01);
    const double start = levelAt(sound.samples, 4800, frequency);
    EXPECT_NEAR(levelAt(sound.samples, nearEnd, frequency) / start, 1.0, 1e-4);
    // No step between neighbouring samples beyond what the loudest harmonic's
    // own slope allows.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < sound.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(sound.samples[i] - sound.samples[i - 1]));
    EXPECT_LT(largestStep, 0.2f);
}

TEST(PlayAgainstEqualTemperament, SoundsTheIntervalThenItsTemperedNeighbour)
{
    const double tempered = std::pow(2.0, 7.0 / 12.0);
    const synth::Sound sound = synth::playAgainstEqualTemperament(1.5f, tempered, kSa, kRate);
    ASSERT_TRUE(sound.reason.empty());
    // Each a dyad with Sa; the two upper tones are 1.96 cents apart.
    const double just = measureFrequency(sound.samples, 4800, kSa * 1.5);
    const double equal = measureFrequency(sound.samples, 48000 + 4800, kSa * tempered);
    EXPECT_NEAR(cents(just, kSa * 1.5), 0.0, 0.01);
    EXPECT_NEAR(cents(equal, kSa * tempered), 0.0, 0.01);
    EXPECT_GT(levelAt(sound.samples, 48000 + 4800, kSa), 0.05);
}

// An aaroh: each tone in turn for its time, at its ratio to Sa; one out of
// range plays nothing of it, and says which.
TEST(PlaySequence, SoundsEachToneInTurn)
{
    const std::vector<double> ratios = {15.0 / 16, 1.0, 256.0 / 243, 2.0};
    const synth::Sound sound = synth::playSequence(ratios, kSa, 0.5, kRate);
    ASSERT_TRUE(sound.reason.empty());
    ASSERT_EQ(sound.samples.size(), 4u * kRate / 2);
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t begin = i * kRate / 2 + 2400;
        // measureFrequency spans 0.4 s: within the tone's 0.5 s.
        EXPECT_NEAR(cents(measureFrequency(sound.samples, begin, kSa * ratios[i]), kSa * ratios[i]),
                    0.0, 0.01);
    }
    const synth::Sound tooHigh = synth::playSequence({1.0, 100.0}, kSa, 0.5, kRate);
    EXPECT_TRUE(tooHigh.samples.empty());
    EXPECT_EQ(tooHigh.reason, "Not played: its tone lies above 20 kHz, beyond hearing");
}

// Harmonics above half the sample rate would fold back as false tones.
TEST(PlayInterval, NoHarmonicAboveNyquist)
{
    const int rate = 22050;
    const synth::Sound sound = synth::playInterval(30.0f, kSa, rate); // 7849 Hz
    ASSERT_TRUE(sound.reason.empty());
    // Its second harmonic, 15698 Hz, would fold back to 6352 Hz.
    const auto toneAlone = static_cast<std::size_t>(0.7 * rate);
    EXPECT_GT(levelAt(sound.samples, toneAlone, kSa * 30, rate), 0.05);
    EXPECT_LT(levelAt(sound.samples, toneAlone, rate - 2 * kSa * 30, rate), 0.001);
}

struct OutOfRangeCase {
    const char *name;
    float ratio;
    std::string reason;
};

void PrintTo(const OutOfRangeCase &c, std::ostream *out) { *out << c.ratio; }

class OutOfRange : public testing::TestWithParam<OutOfRangeCase>
{
};

TEST_P(OutOfRange, PlaysNothingAndSaysWhy)
{
    const OutOfRangeCase &c = GetParam();
    const synth::Sound sound = synth::playInterval(c.ratio, kSa, kRate);
    EXPECT_TRUE(sound.samples.empty());
    EXPECT_EQ(sound.reason, c.reason);
    const synth::Sound against = synth::playAgainstEqualTemperament(c.ratio, 1.0, kSa, kRate);
    EXPECT_TRUE(against.samples.empty());
    EXPECT_EQ(against.reason, c.reason);
    EXPECT_EQ(synth::reasonNotToPlay(c.ratio, kSa), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, OutOfRange,
    testing::Values(
        OutOfRangeCase{"Million", 1e6f, "Not played: its tone lies above 20 kHz, beyond hearing"},
        OutOfRangeCase{"NearTheTopOfAFloat", 1e38f,
                       "Not played: its tone lies above 20 kHz, beyond hearing"},
        OutOfRangeCase{"FarBelow", 1e-30f,
                       "Not played: its tone lies far below the 20 Hz that ears hear as a pitch"},
        OutOfRangeCase{"Thousandth", 1e-3f,
                       "Not played: its tone, 0.26 Hz, lies below the 20 Hz that ears hear as "
                       "a pitch"},
        OutOfRangeCase{"JustAbove16kHz", 62.0f,
                       "Not played: its tone, 16221 Hz, lies above the 16 kHz that ears and "
                       "speakers play well"}),
    [](const auto &row) { return std::string(row.param.name); });

// Against equal temperament, the interval's tone and its neighbour must both
// be heard; the reason names the one that cannot be.
struct AgainstCase {
    const char *name;
    float ratio;
    double equalTemperedRatio;
    std::string againstReason; // empty: playable against equal temperament
    bool intervalPlays;
};

void PrintTo(const AgainstCase &c, std::ostream *out) { *out << c.ratio; }

class AgainstEqualTemperamentRange : public testing::TestWithParam<AgainstCase>
{
};

TEST_P(AgainstEqualTemperamentRange, NamesTheToneThatCannotSound)
{
    const AgainstCase &c = GetParam();
    EXPECT_EQ(synth::reasonNotToPlayAgainstEqualTemperament(c.ratio, c.equalTemperedRatio, kSa),
              c.againstReason);
    const synth::Sound against =
        synth::playAgainstEqualTemperament(c.ratio, c.equalTemperedRatio, kSa, kRate);
    EXPECT_EQ(against.samples.empty(), !c.againstReason.empty());
    EXPECT_EQ(against.reason, c.againstReason);
    EXPECT_EQ(synth::reasonNotToPlay(c.ratio, kSa).empty(), c.intervalPlays);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, AgainstEqualTemperamentRange,
    testing::Values(
        AgainstCase{"Fifth", 1.5f, 1.4983070768766815, "", true},
        // 20.01 Hz is heard; its neighbour 45 semitones below Sa, 19.45 Hz, is not.
        AgainstCase{"NeighbourBelowRange", 0.0765f, 0.07432544468767006,
                    "Not played against equal temperament: its equal-tempered neighbour, "
                    "19.45 Hz, lies below the 20 Hz that ears hear as a pitch",
                    true},
        // 19.90 Hz is not heard, though a neighbour at 20.60 Hz would be (the
        // nearest step never lies so, but the tone is what is named first).
        AgainstCase{"IntervalBelowRangeNeighbourIn", 0.07606f, 0.07874506561842957,
                    "Not played: its tone, 19.90 Hz, lies below the 20 Hz that ears hear as a "
                    "pitch",
                    false},
        AgainstCase{"BothAboveRange", 64.0f, 64.0,
                    "Not played: its tone, 16744 Hz, lies above the 16 kHz that ears and "
                    "speakers play well",
                    false}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
