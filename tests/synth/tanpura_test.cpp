// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "synth/tanpura.h"
#include "synth/tanpurastring.h"
#include "tests/synth/allocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using synth::FirstString;

constexpr int kRate = 48000;
constexpr double kSaCSharp3 = 138.59;
constexpr double kMiddleC = 261.63;

double cents(double a, double b) { return 1200.0 * std::log2(a / b); }

std::size_t at(double seconds, int rate = kRate)
{
    return static_cast<std::size_t>(std::lround(seconds * rate));
}

// The component at `frequency` in samples [begin, begin + length), Hann
// windowed, with its phase taken against the first sample of all: its
// amplitude and phase.
std::complex<double> component(const std::vector<float> &samples, double frequency,
                               std::size_t begin, std::size_t length, int rate = kRate)
{
    std::complex<double> sum;
    double weights = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(length));
        const auto n = static_cast<double>(begin + i);
        sum += static_cast<double>(samples[begin + i]) * hann *
               std::polar(1.0, -2.0 * std::numbers::pi * frequency * n / rate);
        weights += hann;
    }
    return 2.0 * sum / weights;
}

// The frequency of the component near `guess`: how far its phase turned
// between two stretches `apart` seconds apart tells it to far below a
// hundredth of a cent, where a spectrum's bins would be whole hertz apart.
// The stretches are long enough to hold the neighbouring partials apart.
double measureFrequency(const std::vector<float> &samples, double guess, double from,
                        double spacing, int rate = kRate)
{
    const double stretch = std::max(0.1, 8.0 / spacing);
    const double apart = std::max(0.3, stretch);
    const std::size_t length = at(stretch, rate);
    const double first = std::arg(component(samples, guess, at(from, rate), length, rate));
    const double second = std::arg(component(samples, guess, at(from + apart, rate), length, rate));
    const double turned = std::remainder(second - first, 2.0 * std::numbers::pi);
    return guess + turned / (2.0 * std::numbers::pi * apart);
}

// The loudest click: the samples high-passed above 14 kHz, far above the
// drone's highest partial (7 kHz), where a step from one sample to the next
// is heard as a click, while the smooth attack of a pluck or a fade leaves
// next to nothing.
double largestClick(const std::vector<float> &samples)
{
    constexpr std::size_t kTaps = 127;
    constexpr double kCutoff = 14000.0 / kRate;
    std::array<double, kTaps> highPass{};
    for (std::size_t i = 0; i < kTaps; ++i) {
        const double m = static_cast<double>(i) - (kTaps - 1) / 2.0;
        const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / (kTaps - 1);
        const double blackman = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
        const double lowPass =
            m == 0.0 ? 2.0 * kCutoff
                     : std::sin(2.0 * std::numbers::pi * kCutoff * m) / (std::numbers::pi * m);
        highPass[i] = (m == 0.0 ? 1.0 : 0.0) - lowPass * blackman;
    }
    double largest = 0.0;
    for (std::size_t n = kTaps; n < samples.size(); ++n) {
        double sum = 0.0;
        for (std::size_t i = 0; i < kTaps; ++i)
            sum += highPass[i] * static_cast<double>(samples[n - i]);
        largest = std::max(largest, std::abs(sum));
    }
    return largest;
}

synth::TanpuraTuning tuning(double sa, FirstString first = FirstString::Pa, double cycle = 4.0,
                            double volume = 1.0)
{
    synth::TanpuraTuning t;
    t.sa = sa;
    t.firstString = first;
    t.cycleSeconds = cycle;
    t.volume = volume;
    return t;
}

std::vector<float> render(synth::Tanpura &tanpura, double seconds, int rate = kRate)
{
    std::vector<float> samples(at(seconds, rate));
    tanpura.render(samples.data(), samples.size());
    return samples;
}

std::vector<float> drone(const synth::TanpuraTuning &t, double seconds, int rate = kRate)
{
    synth::Tanpura tanpura(rate);
    tanpura.setTuning(t);
    tanpura.restart();
    return render(tanpura, seconds, rate);
}

// Each partial of a plucked string lies on its harmonic, from the lowest
// string a drone can have (Pa below a Sa of 20 Hz) to the highest Sa.
struct StringCase {
    const char *name;
    double frequency;
    int rate;
};

void PrintTo(const StringCase &c, std::ostream *out) { *out << c.frequency << " Hz"; }

class TanpuraStringPartials : public testing::TestWithParam<StringCase>
{
};

TEST_P(TanpuraStringPartials, LieOnTheirHarmonicsWithinATenthOfACent)
{
    const StringCase &c = GetParam();
    synth::TanpuraString string(c.rate);
    string.pluck(c.frequency, 0.1f);
    std::vector<float> samples(at(2.0, c.rate));
    for (std::size_t i = 0; i + synth::kBlockSamples <= samples.size(); i += synth::kBlockSamples)
        string.addBlock(samples.data() + i);

    const double highest =
        std::min(synth::TanpuraString::kHighestPartial, 0.45 * static_cast<double>(c.rate));
    int measured = 0;
    for (int n = 1;
         n <= static_cast<int>(synth::TanpuraString::kMaxPartials) && n * c.frequency <= highest;
         ++n) {
        SCOPED_TRACE("partial " + std::to_string(n));
        const double harmonic = n * c.frequency;
        const double heard = measureFrequency(samples, harmonic, 0.05, c.frequency, c.rate);
        EXPECT_NEAR(cents(heard, harmonic), 0.0, 0.1);
        ++measured;
    }
    EXPECT_GT(measured, 1);
    // Nothing above the highest partial: a partial past half the sample
    // rate would fold back as a false tone.
    const double above = (std::floor(highest / c.frequency) + 0.5) * c.frequency;
    if (above < 0.5 * c.rate) {
        const std::size_t length = at(std::max(0.1, 8.0 / c.frequency), c.rate);
        EXPECT_LT(std::abs(component(samples, above, at(0.05, c.rate), length, c.rate)), 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Strings, TanpuraStringPartials,
                         testing::Values(StringCase{"LowestPa", 15.0, kRate},
                                         StringCase{"LowerSaOfCSharp3", kSaCSharp3 / 2, kRate},
                                         StringCase{"LowerPaOfCSharp3", kSaCSharp3 * 3 / 4, kRate},
                                         StringCase{"SaCSharp3", kSaCSharp3, kRate},
                                         StringCase{"SaCSharp3At44100", kSaCSharp3, 44100},
                                         StringCase{"SaG4", 392.0, kRate},
                                         StringCase{"HighestSa", 2000.0, kRate},
                                         StringCase{"HighestSaAt22050", 2000.0, 22050}),
                         [](const auto &row) { return std::string(row.param.name); });

// The tanpura's buzz: an upper partial swells well after the pluck and then
// fades, as the jawari's band slides down through it, while the
// fundamental only decays. A held organ tone would do neither.
TEST(TanpuraString, UpperPartialsRiseAndFallInTheDecay)
{
    synth::TanpuraString string(kRate);
    string.pluck(kSaCSharp3, 0.1f);
    std::vector<float> samples(at(4.0));
    for (std::size_t i = 0; i + synth::kBlockSamples <= samples.size(); i += synth::kBlockSamples)
        string.addBlock(samples.data() + i);
    const auto level = [&](int n, double second) {
        return 20.0 * std::log10(std::abs(component(samples, n * kSaCSharp3, at(second), at(0.1))));
    };
    for (const int n : {12, 16}) {
        SCOPED_TRACE("partial " + std::to_string(n));
        double loudest = -1000.0;
        double when = 0.0;
        for (double second = 0.0; second < 3.5; second += 0.05)
            if (level(n, second) > loudest) {
                loudest = level(n, second);
                when = second;
            }
        EXPECT_GT(when, 0.2);
        EXPECT_GT(loudest - level(n, 0.0), 6.0);         // swells by 6 dB or more,
        EXPECT_GT(loudest - level(n, when + 1.0), 10.0); // and fades again
    }
    double before = level(1, 0.0);
    for (double second = 0.25; second < 3.5; second += 0.25) {
        EXPECT_LT(level(1, second), before) << "at " << second << " s";
        before = level(1, second);
    }
}

// The drone's first pluck, alone for the first fifth of a long cycle: its
// partials lie on the harmonics of the first string's pitch from Sa.
struct FirstStringCase {
    const char *name;
    FirstString first;
    double sa;
    double ratio;
};

void PrintTo(const FirstStringCase &c, std::ostream *out) { *out << c.name; }

class TanpuraFirstString : public testing::TestWithParam<FirstStringCase>
{
};

TEST_P(TanpuraFirstString, SoundsOnItsRatioToSa)
{
    const FirstStringCase &c = GetParam();
    EXPECT_EQ(synth::stringRatios(c.first)[0], c.ratio);
    const std::vector<float> samples = drone(tuning(c.sa, c.first, 8.0), 1.6);
    const double pitch = c.sa * c.ratio;
    for (int n = 1; n <= 8 && n * pitch <= synth::TanpuraString::kHighestPartial; ++n) {
        SCOPED_TRACE("partial " + std::to_string(n));
        EXPECT_NEAR(cents(measureFrequency(samples, n * pitch, 0.05, pitch), n * pitch), 0.0, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FirstStrings, TanpuraFirstString,
    testing::Values(FirstStringCase{"LowerPa", FirstString::Pa, kSaCSharp3, 0.75},
                    FirstStringCase{"Ma", FirstString::Ma, kSaCSharp3, 2.0 / 3.0},
                    FirstStringCase{"Ni", FirstString::Ni, kSaCSharp3, 15.0 / 16.0},
                    FirstStringCase{"LowerSa", FirstString::LowerSa, kSaCSharp3, 0.5},
                    FirstStringCase{"PaOfTheLowestSa", FirstString::Pa, 20.0, 0.75},
                    FirstStringCase{"PaOfTheHighestSa", FirstString::Pa, 2000.0, 0.75}),
    [](const auto &row) { return std::string(row.param.name); });

// Where the strings are plucked, heard from the samples alone. A pluck sets
// a string's partials going afresh: the component at its pitch, taken
// against the first sample, changes at once. Weighted by one cycle of a sine
// across the moment, so that what stays as it was cancels out, the change is
// largest at the pluck's very time. The components at the other strings'
// pitches hardly change (a lower Sa also sounds Sa, as its second partial,
// but more softly than its own).
struct Pluck {
    double second;
    std::size_t string; // 0: the first string's pitch, 1: Sa, 2: the lower Sa
};

std::vector<Pluck> findPlucks(const std::vector<float> &samples, double sa, FirstString first)
{
    const std::array<double, 3> pitches = {sa * synth::stringRatios(first)[0], sa, sa / 2};
    double closest = sa;
    for (std::size_t i = 0; i < pitches.size(); ++i)
        for (std::size_t j = i + 1; j < pitches.size(); ++j)
            if (pitches[i] != pitches[j])
                closest = std::min(closest, std::abs(pitches[i] - pitches[j]));
    const std::size_t half = at(std::max(0.05, 4.0 / closest));
    std::vector<double> sine(2 * half);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin(std::numbers::pi * static_cast<double>(i) / static_cast<double>(half));
    std::array<std::vector<std::complex<double>>, 3> turned;
    for (std::size_t s = 0; s < pitches.size(); ++s) {
        turned[s].resize(samples.size());
        for (std::size_t n = 0; n < samples.size(); ++n)
            turned[s][n] = static_cast<double>(samples[n]) *
                           std::polar(1.0, -2.0 * std::numbers::pi * pitches[s] *
                                               static_cast<double>(n) / kRate);
    }
    // How much the component at each pitch changes at sample t.
    const auto change = [&](std::size_t s, std::size_t t) {
        std::complex<double> sum;
        for (std::size_t i = 0; i < sine.size(); ++i)
            sum += turned[s][t - half + i] * sine[i];
        return std::abs(sum);
    };
    const auto most = [&](std::size_t t) {
        double largest = 0.0;
        for (std::size_t s = 0; s < pitches.size(); ++s)
            largest = std::max(largest, change(s, t));
        return largest;
    };

    // Peaks on a coarse grid, then each found to the tenth of a millisecond.
    const std::size_t hop = at(0.004);
    std::vector<double> coarse;
    for (std::size_t t = half; t + half < samples.size(); t += hop)
        coarse.push_back(most(t));
    const double largest = *std::max_element(coarse.begin(), coarse.end());
    std::vector<Pluck> plucks;
    // The very first pluck starts at the first sample, before anything can
    // be heard to change.
    plucks.push_back({0.0, first == FirstString::LowerSa ? 2u : 0u});
    const auto reach = static_cast<std::ptrdiff_t>(at(0.3) / hop);
    for (std::size_t k = 0; k < coarse.size(); ++k) {
        const auto from = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(k) - reach);
        const auto to = std::min(static_cast<std::ptrdiff_t>(coarse.size()),
                                 static_cast<std::ptrdiff_t>(k) + reach + 1);
        if (coarse[k] < 0.3 * largest ||
            *std::max_element(coarse.begin() + from, coarse.begin() + to) != coarse[k])
            continue;
        const std::size_t centre = half + k * hop;
        std::size_t best = centre;
        const std::size_t fine = at(0.0001);
        for (std::size_t t = std::max(half, centre - hop);
             t <= centre + hop && t + half < samples.size(); t += fine)
            if (most(t) > most(best))
                best = t;
        std::size_t which = 0;
        for (std::size_t s = 1; s < pitches.size(); ++s)
            if (change(s, best) > change(which, best))
                which = s;
        if (pitches[which] == pitches[2]) // a first string on the lower Sa
            which = 2;
        plucks.push_back({static_cast<double>(best) / kRate, which});
    }
    return plucks;
}

struct CycleCase {
    const char *name;
    FirstString first;
    double cycle;
};

void PrintTo(const CycleCase &c, std::ostream *out) { *out << c.name; }

class TanpuraCycle : public testing::TestWithParam<CycleCase>
{
};

TEST_P(TanpuraCycle, PlucksTheStringsInTurn)
{
    const CycleCase &c = GetParam();
    const std::vector<float> samples = drone(tuning(kMiddleC, c.first, c.cycle), 2.5 * c.cycle);
    const std::vector<Pluck> plucks = findPlucks(samples, kMiddleC, c.first);
    // First string, Sa, Sa, lower Sa; then a rest of two plucks' time.
    const std::array<double, 4> times = {0.0, 0.2, 0.4, 0.6};
    std::array<std::size_t, 4> strings = {0, 1, 1, 2};
    if (c.first == FirstString::LowerSa)
        strings[0] = 2;
    ASSERT_EQ(plucks.size(), 11u);
    for (std::size_t k = 0; k < plucks.size(); ++k) {
        SCOPED_TRACE("pluck " + std::to_string(k));
        const std::size_t cycles = k / 4;
        const double expected = c.cycle * (static_cast<double>(cycles) + times[k % 4]);
        EXPECT_NEAR(plucks[k].second, expected, 0.008);
        EXPECT_EQ(plucks[k].string, strings[k % 4]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cycles, TanpuraCycle,
                         testing::Values(CycleCase{"PaFourSeconds", FirstString::Pa, 4.0},
                                         CycleCase{"PaShortest", FirstString::Pa, 3.0},
                                         CycleCase{"PaLongest", FirstString::Pa, 8.0},
                                         CycleCase{"Ma", FirstString::Ma, 4.0},
                                         CycleCase{"Ni", FirstString::Ni, 4.0},
                                         CycleCase{"LowerSa", FirstString::LowerSa, 4.0}),
                         [](const auto &row) { return std::string(row.param.name); });

// A retuning is heard at the next pluck, not before, and without a click:
// no step between samples larger than the plucks themselves make.
struct RetuneCase {
    const char *name;
    synth::TanpuraTuning to;
    double nextPluck;   // when the next pluck sounds, after a retuning at 1.0 s
    double nextPitch;   // what it sounds
    double nearest;     // how close the nearest other string's pitch lies (Hz)
    double pitchBefore; // what the string sounds that rings before it
};

void PrintTo(const RetuneCase &c, std::ostream *out) { *out << c.name; }

class TanpuraRetune : public testing::TestWithParam<RetuneCase>
{
};

TEST_P(TanpuraRetune, TakesEffectAtTheNextPluckWithoutAClick)
{
    const RetuneCase &c = GetParam();
    const synth::TanpuraTuning from = tuning(kMiddleC);
    synth::Tanpura tanpura(kRate);
    tanpura.setTuning(from);
    tanpura.restart();
    std::vector<float> samples = render(tanpura, 1.0);
    tanpura.setTuning(c.to);
    const std::vector<float> after = render(tanpura, 5.0);
    samples.insert(samples.end(), after.begin(), after.end());

    // Until the next pluck, the string plucked last rings on at its pitch.
    EXPECT_NEAR(cents(measureFrequency(samples, c.pitchBefore, 1.0, 100.0), c.pitchBefore), 0.0,
                0.1);
    // The next pluck sounds the new pitch; the strings on the old Sa have
    // been damped by then, so it is measured alone.
    EXPECT_NEAR(
        cents(measureFrequency(samples, c.nextPitch, c.nextPluck + 0.3, c.nearest), c.nextPitch),
        0.0, 0.1);

    const double steadyOld = largestClick(drone(from, 5.0));
    const double steadyNew = largestClick(drone(c.to, 5.0));
    EXPECT_LE(largestClick(samples), 1.5 * std::max(steadyOld, steadyNew));
}

INSTANTIATE_TEST_SUITE_P(Retunings, TanpuraRetune,
                         testing::Values(
                             // The next pluck after 1.0 s is the second Sa, at 1.6 s.
                             RetuneCase{"SaUpASemitone", tuning(kMiddleC *std::exp2(1.0 / 12.0)),
                                        1.6, kMiddleC *std::exp2(1.0 / 12.0), 100.0, kMiddleC},
                             RetuneCase{"SaDownAFifth", tuning(kMiddleC * 2.0 / 3.0), 1.6,
                                        kMiddleC * 2.0 / 3.0, 80.0, kMiddleC},
                             // A new first string leaves the others as they are; it is heard at
                             // the next cycle's first pluck, at 4.0 s.
                             RetuneCase{"PaToNi", tuning(kMiddleC, FirstString::Ni), 4.0,
                                        kMiddleC * 15.0 / 16.0, kMiddleC / 16.0, kMiddleC}),
                         [](const auto &row) { return std::string(row.param.name); });

// A new cycle is kept from the next pluck on: the gaps after it are the new
// cycle's.
TEST(Tanpura, NewCycleTakesEffectAtTheNextPluck)
{
    synth::Tanpura tanpura(kRate);
    tanpura.setTuning(tuning(kMiddleC, FirstString::Pa, 4.0));
    tanpura.restart();
    std::vector<float> samples = render(tanpura, 1.0);
    tanpura.setTuning(tuning(kMiddleC, FirstString::Pa, 6.0));
    const std::vector<float> after = render(tanpura, 6.0);
    samples.insert(samples.end(), after.begin(), after.end());
    const std::vector<Pluck> plucks = findPlucks(samples, kMiddleC, FirstString::Pa);
    // Plucked at 0 and 0.8 s on the old cycle; the pluck at 1.6 s takes the
    // new one: the gaps after it are 1.2 s, 1.2 s, the rest of 2.4 s, 1.2 s.
    const std::array<double, 6> expected = {0.0, 0.8, 1.6, 2.8, 5.2, 6.4};
    ASSERT_EQ(plucks.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(plucks[k].second, expected[k], 0.008) << "pluck " << k;
}

// The volume is taken at once, eased in without a click.
TEST(Tanpura, VolumeChangesAtOnceWithoutAClick)
{
    synth::Tanpura tanpura(kRate);
    tanpura.setTuning(tuning(kMiddleC));
    tanpura.restart();
    std::vector<float> samples = render(tanpura, 1.0);
    tanpura.setTuning(tuning(kMiddleC, FirstString::Pa, 4.0, 0.0));
    const std::vector<float> after = render(tanpura, 0.5);
    samples.insert(samples.end(), after.begin(), after.end());
    for (std::size_t i = at(1.03); i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0.0f) << "at sample " << i;
    EXPECT_LE(largestClick(samples), 1.5 * largestClick(drone(tuning(kMiddleC), 1.5)));
}

// Whatever the volume and Sa, every sample is a number within [-1, 1]; at
// full volume the drone is heard, and never so loud that its peaks are
// eased back (which would colour the sound). No pluck, and no string
// stopped to be plucked again, clicks.
struct LevelCase {
    const char *name;
    double sa;
    FirstString first;
    double cycle;
    double volume;
    float atLeast; // the peak's least
    float atMost;  // and its most
};

void PrintTo(const LevelCase &c, std::ostream *out) { *out << c.name; }

class TanpuraLevel : public testing::TestWithParam<LevelCase>
{
};

TEST_P(TanpuraLevel, StaysWithinFullScale)
{
    const LevelCase &c = GetParam();
    const std::vector<float> samples = drone(tuning(c.sa, c.first, c.cycle, c.volume), 10.0);
    float peak = 0.0f;
    for (const float sample : samples) {
        ASSERT_TRUE(std::isfinite(sample));
        peak = std::max(peak, std::abs(sample));
    }
    EXPECT_GE(peak, c.atLeast);
    EXPECT_LE(peak, c.atMost);
    EXPECT_LT(largestClick(samples), 1e-3);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Levels, TanpuraLevel,
    testing::Values(LevelCase{"Silent", kMiddleC, FirstString::Pa, 4.0, 0.0, 0.0f, 0.0f},
                    LevelCase{"Half", kMiddleC, FirstString::Pa, 4.0, 0.5, 0.1f, 0.45f},
                    LevelCase{"Full", kMiddleC, FirstString::Pa, 4.0, 1.0, 0.2f, 0.9f},
                    LevelCase{"FullLowestSa", 20.0, FirstString::Pa, 3.0, 1.0, 0.2f, 0.9f},
                    LevelCase{"FullLowSaMa", 65.0, FirstString::Ma, 3.0, 1.0, 0.2f, 0.9f},
                    LevelCase{"FullHighestSaNi", 2000.0, FirstString::Ni, 3.0, 1.0, 0.2f, 0.9f},
                    LevelCase{"FullSaLowerSaLongest", kSaCSharp3, FirstString::LowerSa, 8.0, 1.0,
                              0.2f, 0.9f},
                    // Out of range: taken as the nearest volume in range.
                    LevelCase{"AboveFull", kMiddleC, FirstString::Pa, 4.0, 5.0, 0.2f, 0.9f},
                    LevelCase{"Negative", kMiddleC, FirstString::Pa, 4.0, -1.0, 0.0f, 0.0f},
                    // No volume at all: the volume stays as it was (a half).
                    LevelCase{"NotANumber", kMiddleC, FirstString::Pa, 4.0, kNaN, 0.1f, 0.45f},
                    // No Sa: the drone stays on the Sa it had (middle C).
                    LevelCase{"SaNotANumber", kNaN, FirstString::Pa, 4.0, 1.0, 0.2f, 0.9f},
                    LevelCase{"SaZero", 0.0, FirstString::Pa, 4.0, 1.0, 0.2f, 0.9f},
                    LevelCase{"SaInfinite", std::numeric_limits<double>::infinity(),
                              FirstString::Pa, 4.0, 1.0, 0.2f, 0.9f},
                    LevelCase{"CycleNotANumber", kMiddleC, FirstString::Pa, kNaN, 1.0, 0.2f, 0.9f}),
    [](const auto &row) { return std::string(row.param.name); });

// A Sa that is no frequency leaves the drone on its Sa, and the cycle in
// range.
TEST(Tanpura, TuningOutOfRangeIsBroughtIntoRange)
{
    synth::Tanpura tanpura(kRate);
    tanpura.setTuning(tuning(kSaCSharp3, FirstString::Ma, 1.0, 2.0));
    EXPECT_EQ(tanpura.tuning().sa, kSaCSharp3);
    EXPECT_EQ(tanpura.tuning().cycleSeconds, synth::kShortestCycle);
    EXPECT_EQ(tanpura.tuning().volume, 1.0);
    tanpura.setTuning(tuning(-3.0, FirstString::Ma, 100.0, kNaN));
    EXPECT_EQ(tanpura.tuning().sa, kSaCSharp3);
    EXPECT_EQ(tanpura.tuning().cycleSeconds, synth::kLongestCycle);
    EXPECT_EQ(tanpura.tuning().volume, 1.0);
}

// render() runs on the sound library's thread: it never allocates,
// whatever the size of the blocks asked for, across plucks, retunings and a
// restart; and the samples do not depend on the blocks' sizes.
TEST(Tanpura, RendersInBlocksOfAnySizeWithoutAllocating)
{
    synth::Tanpura whole(kRate);
    whole.setTuning(tuning(kSaCSharp3));
    whole.restart();
    const std::vector<float> expected = render(whole, 12.0);

    synth::Tanpura pieces(kRate);
    pieces.setTuning(tuning(kSaCSharp3));
    pieces.restart();
    std::vector<float> samples(expected.size());
    const std::array<std::size_t, 8> sizes = {1, 7, 64, 100, 441, 1024, 4096, 12000};
    const long before = allocationsSoFar();
    std::size_t done = 0;
    for (std::size_t k = 0; done < samples.size(); ++k) {
        const std::size_t count = std::min(sizes[k % sizes.size()], samples.size() - done);
        pieces.render(samples.data() + done, count);
        done += count;
    }
    EXPECT_EQ(allocationsSoFar(), before);
    EXPECT_EQ(samples, expected);

    // Retuned, restarted and played on: still nothing allocated.
    const long again = allocationsSoFar();
    pieces.setTuning(tuning(kMiddleC, FirstString::Ni, 3.0, 0.3));
    pieces.render(samples.data(), 48000);
    pieces.restart();
    pieces.render(samples.data(), samples.size());
    EXPECT_EQ(allocationsSoFar(), again);
}

} // namespace
