// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/tracker.h"
#include "synth/tanpura.h"
#include "tests/pitch/signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;

std::vector<pitch::Reading> readAll(const std::vector<float> &samples, int rate = kRate,
                                    std::size_t block = 480)
{
    pitch::Tracker tracker(rate);
    std::vector<pitch::Reading> readings;
    for (std::size_t i = 0; i < samples.size(); i += block) {
        const std::size_t count = std::min(block, samples.size() - i);
        tracker.feed({samples.data() + i, count},
                     [&](const pitch::Reading &reading) { readings.push_back(reading); });
    }
    return readings;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

// How far the readings from `from` seconds on lie from `pitch`, in cents:
// the readout's (steady) or the trace's (frequency). An unpitched reading
// counts as an error of 1200 cents.
std::vector<double> errors(const std::vector<pitch::Reading> &readings, double from, double to,
                           double frequency, bool readout)
{
    std::vector<double> out;
    for (const pitch::Reading &r : readings) {
        if (r.time < from || r.time > to)
            continue;
        out.push_back(
            r.pitched ? std::abs(signals::centsBetween(readout ? r.steady : r.frequency, frequency))
                      : 1200.0);
    }
    return out;
}

template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

struct ToneCase {
    std::string name;
    double frequency;
    int rate;
};

void PrintTo(const ToneCase &c, std::ostream *out) { *out << c.name; }

class SteadyTone : public testing::TestWithParam<ToneCase>
{
};

// Eight harmonics and white noise 30 dB below, from 55 to 1500 Hz: the
// readout within a tenth of a cent (median) and half a cent (95 %), as a
// good tuner is, and never an octave out.
TEST_P(SteadyTone, ReadsWithinATenthOfACent)
{
    const ToneCase &c = GetParam();
    std::vector<float> samples =
        signals::tone(signals::steady(c.frequency), signals::eightHarmonics(), 1.5, c.rate);
    signals::addNoise(samples, 30.0);
    const auto readings = readAll(samples, c.rate);
    const auto readout = errors(readings, 0.3, 1.45, c.frequency, true);
    const auto trace = errors(readings, 0.3, 1.45, c.frequency, false);
    EXPECT_LE(quantile(readout, 0.5), 0.1);
    EXPECT_LE(quantile(readout, 0.95), 0.5);
    EXPECT_LE(quantile(readout, 1.0), 1.0) << "an octave or a note out";
    EXPECT_LE(quantile(trace, 0.5), 0.2);
    EXPECT_LE(quantile(trace, 1.0), 2.0);
}

std::vector<ToneCase> steadyTones()
{
    std::vector<ToneCase> cases;
    // Two dozen pitches spread evenly in cents over the range, each a little
    // off any tempered note.
    constexpr int kCount = 24;
    for (int i = 0; i < kCount; ++i) {
        const double f =
            55.0 * std::pow(1500.0 / 55.0, i / double(kCount - 1)) * std::exp2(0.13 * (i % 5) / 12);
        cases.push_back({"At" + std::to_string(static_cast<int>(f * 100)) + "cHz", f, kRate});
    }
    cases.push_back({"At44100Low", 61.7, 44100});
    cases.push_back({"At44100High", 1234.5, 44100});
    cases.push_back({"At96000", 440.0, 96000});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Range, SteadyTone, testing::ValuesIn(steadyTones()), caseName<ToneCase>);

// A held note's readout stands still: over 3 s it moves by at most 0.3 cents.
TEST(HeldNote, ReadoutStandsStill)
{
    for (const double frequency : {55.0, 130.81, 440.0, 1479.98}) {
        SCOPED_TRACE(frequency);
        std::vector<float> samples =
            signals::tone(signals::steady(frequency), signals::eightHarmonics(), 3.6, kRate, 5);
        signals::addNoise(samples, 30.0, 11);
        double lowest = 1e9;
        double highest = -1e9;
        for (const pitch::Reading &r : readAll(samples)) {
            if (r.time < 0.5 || r.time > 3.5)
                continue;
            ASSERT_TRUE(r.pitched) << r.time;
            lowest = std::min(lowest, signals::centsBetween(r.steady, frequency));
            highest = std::max(highest, signals::centsBetween(r.steady, frequency));
        }
        EXPECT_LE(highest - lowest, 0.3);
    }
}

// A sung vibrato of 5.5 Hz, 30 cents either way: the trace follows it, the
// readout reads its centre.
TEST(Vibrato, TraceFollowsReadoutReadsTheCentre)
{
    for (const double centre : {98.0, 220.0, 392.0, 880.0}) {
        SCOPED_TRACE(centre);
        const auto pitchAt = signals::vibrato(centre, 30.0, 5.5);
        std::vector<float> samples = signals::tone(pitchAt, signals::voice(0.5), 3.0, kRate, 9);
        signals::addNoise(samples, 30.0, 13);
        std::vector<double> trace;
        std::vector<double> readout;
        double worstLag = 0.0;
        for (const pitch::Reading &r : readAll(samples)) {
            if (r.time < 0.5 || r.time > 2.9)
                continue;
            ASSERT_TRUE(r.pitched) << r.time;
            trace.push_back(signals::centsBetween(r.frequency, centre));
            readout.push_back(signals::centsBetween(r.steady, centre));
            // The trace shows the pitch of a moment a few hundredths of a second back.
            double nearest = 1e9;
            for (double back = 0.0; back <= 0.06; back += 0.001)
                nearest = std::min(
                    nearest,
                    std::abs(trace.back() - signals::centsBetween(pitchAt(r.time - back), centre)));
            worstLag = std::max(worstLag, nearest);
        }
        EXPECT_GE(quantile(trace, 0.98) - quantile(trace, 0.02), 45.0)
            << "the trace flattens the vibrato";
        EXPECT_LE(worstLag, 5.0);
        double mean = 0.0;
        for (const double c : readout)
            mean += c / static_cast<double>(readout.size());
        EXPECT_LE(std::abs(mean), 3.0);
        EXPECT_LE(quantile(readout, 1.0) - quantile(readout, 0.0), 10.0) << "the readout swings";
    }
}

struct VoiceCase {
    std::string name;
    double frequency;
    double fundamental; // its amplitude beside the second harmonic's 1
};

void PrintTo(const VoiceCase &c, std::ostream *out) { *out << c.name; }

class WeakFundamental : public testing::TestWithParam<VoiceCase>
{
};

// A voice's second harmonic outweighs its fundamental, which may be missing
// altogether (a small loudspeaker, a telephone): still the fundamental is read.
TEST_P(WeakFundamental, ReadsTheFundamental)
{
    const VoiceCase &c = GetParam();
    std::vector<float> samples =
        signals::tone(signals::steady(c.frequency), signals::voice(c.fundamental), 1.5, kRate, 17);
    signals::addNoise(samples, 30.0, 19);
    const auto readings = readAll(samples);
    const auto readout = errors(readings, 0.3, 1.45, c.frequency, true);
    EXPECT_LE(quantile(readout, 0.5), 0.1);
    EXPECT_LE(quantile(readout, 1.0), 1.0) << "an octave out";
}

INSTANTIATE_TEST_SUITE_P(
    Voices, WeakFundamental,
    testing::Values(VoiceCase{"Bass20dBDown", 87.31, 0.1}, VoiceCase{"BassMissing", 98.0, 0.0},
                    VoiceCase{"Tenor20dBDown", 196.0, 0.1}, VoiceCase{"TenorMissing", 261.63, 0.0},
                    VoiceCase{"Alto20dBDown", 349.23, 0.1},
                    VoiceCase{"SopranoMissing", 659.26, 0.0}, VoiceCase{"SopranoWeak", 880.0, 0.3}),
    caseName<VoiceCase>);

// A phrase: notes joined without a break (each sung on from the last) and
// notes after a rest, up and down by steps, a leap and octaves. Every reading
// is the note sounding or, just after a change, the one before it; a tenth of
// a second into a note the readout holds it to half a cent; a rest reads as
// nothing within a few hundredths of a second.
TEST(Phrase, EveryReadingIsTheNoteSounding)
{
    struct Note {
        double frequency; // 0: a rest
        double seconds;
    };
    const std::vector<std::vector<Note>> phrases = {
        {{220.0, 0.4}, {330.0, 0.4}, {275.0, 0.4}, {550.0, 0.4}, {275.0, 0.4}, {137.5, 0.4}},
        {{0.0, 0.3},
         {98.0, 0.5},
         {0.0, 0.15},
         {196.0, 0.3},
         {0.0, 0.2},
         {1046.5, 0.3},
         {61.7, 0.5}},
    };
    for (const auto &phrase : phrases) {
        std::vector<float> samples;
        std::vector<double> starts;
        double t = 0.0;
        for (std::size_t i = 0; i < phrase.size();) {
            // Notes without a rest between them are one tone whose pitch steps.
            std::vector<Note> joined;
            while (i < phrase.size() && (joined.empty() || phrase[i].frequency > 0.0) &&
                   (joined.empty() || joined.front().frequency > 0.0))
                joined.push_back(phrase[i++]);
            double length = 0.0;
            for (const Note &note : joined) {
                starts.push_back(t + length);
                length += note.seconds;
            }
            const auto pitchAt = [joined](double at) {
                for (const Note &note : joined) {
                    if (at < note.seconds)
                        return note.frequency;
                    at -= note.seconds;
                }
                return joined.back().frequency;
            };
            std::vector<float> part =
                joined.front().frequency > 0.0
                    ? signals::tone(pitchAt, signals::eightHarmonics(), length, kRate, 43)
                    : std::vector<float>(static_cast<std::size_t>(length * kRate), 0.0f);
            samples.insert(samples.end(), part.begin(), part.end());
            t += length;
        }
        signals::addNoise(samples, 30.0, 47, 0.1);
        const auto noteAt = [&](double at) {
            std::size_t i = 0;
            while (i + 1 < starts.size() && starts[i + 1] <= at)
                ++i;
            return i;
        };
        for (const pitch::Reading &r : readAll(samples)) {
            SCOPED_TRACE(r.time);
            const std::size_t now = noteAt(r.time);
            const double since = r.time - starts[now];
            const double sounding = phrase[now].frequency;
            const double before = now > 0 ? phrase[now - 1].frequency : 0.0;
            if (!r.pitched) {
                EXPECT_FALSE(sounding > 0.0 && since > 0.1) << "a note missed";
                continue;
            }
            const auto off = [&](double frequency) {
                return frequency > 0.0 ? std::abs(signals::centsBetween(r.frequency, frequency))
                                       : 1e9;
            };
            if (since < 0.07) {
                EXPECT_LE(std::min(off(sounding), off(before)), 5.0);
            } else {
                EXPECT_LE(off(sounding), 5.0);
            }
            if (sounding > 0.0 && since > 0.1) {
                EXPECT_LE(std::abs(signals::centsBetween(r.steady, sounding)), 0.5);
            }
            if (!(sounding > 0.0)) {
                EXPECT_LT(since, 0.03) << "a rest read as a note";
            }
        }
    }
}

// A stretch of sound lost on its way from the microphone (a busy machine, a
// sound server that drops a buffer) shifts the frames apart for the readings
// that straddle it; the trace may show it, the readout does not.
TEST(LostSound, ReadoutStandsThroughIt)
{
    for (const double frequency : {110.0, 440.0, 1000.0}) {
        SCOPED_TRACE(frequency);
        std::vector<float> samples =
            signals::tone(signals::steady(frequency), signals::eightHarmonics(), 2.5, kRate, 71);
        signals::addNoise(samples, 30.0, 73);
        // 5 ms lost at 1 s, then 23 ms at 1.6 s.
        const auto at = [](double seconds) { return static_cast<std::ptrdiff_t>(seconds * kRate); };
        samples.erase(samples.begin() + at(1.6), samples.begin() + at(1.6) + at(0.023));
        samples.erase(samples.begin() + at(1.0), samples.begin() + at(1.0) + at(0.005));
        // The readings whose frames straddle a break (up to five) may miss
        // the note, and the window holds the readout over them; none reads
        // it wrong.
        int missed = 0;
        for (const pitch::Reading &r : readAll(samples)) {
            if (r.time < 0.3 || r.time > 2.4)
                continue;
            if (r.pitched)
                EXPECT_LE(std::abs(signals::centsBetween(r.steady, frequency)), 0.5) << r.time;
            else
                ++missed;
        }
        EXPECT_LE(missed, 10);
    }
}

// However the sound arrives, a sample at a time or in large blocks, the
// readings are the same.
TEST(Blocks, AnySizeGivesTheSameReadings)
{
    std::vector<float> samples = signals::tone(signals::vibrato(300.0, 20.0, 5.0),
                                               signals::eightHarmonics(), 0.8, kRate, 53, 0.1, 0.1);
    signals::addNoise(samples, 30.0, 59, 0.1);
    const auto expected = readAll(samples, kRate, 480);
    for (const std::size_t block :
         {std::size_t{1}, std::size_t{7}, std::size_t{256}, std::size_t{4096}, samples.size()}) {
        SCOPED_TRACE(block);
        const auto readings = readAll(samples, kRate, block);
        ASSERT_EQ(readings.size(), expected.size());
        for (std::size_t i = 0; i < readings.size(); ++i) {
            EXPECT_EQ(readings[i].pitched, expected[i].pitched);
            EXPECT_EQ(readings[i].frequency, expected[i].frequency);
            EXPECT_EQ(readings[i].steady, expected[i].steady);
        }
    }
    EXPECT_EQ(expected.size(), samples.size() / 480) << "a reading every hundredth of a second";
}

// Singing against the drone: a microphone takes in the tanpura from the
// loudspeakers too, 12 dB below the voice. The voice's pitch is the one read,
// whichever swara it sings, even those whose harmonics the drone shares.
TEST(Drone, TheSungPitchIsRead)
{
    constexpr double kSa = 138.59; // C#3
    constexpr double kSeconds = 8.0;
    synth::Tanpura tanpura(kRate);
    tanpura.setTuning({kSa, synth::FirstString::Pa, 4.0, 0.5});
    std::vector<float> drone(static_cast<std::size_t>(kSeconds * kRate));
    tanpura.render(drone.data(), drone.size());
    const double droneLevel = signals::rmsOf(drone);
    // Each swara a little off its just place, as a singer is.
    for (const double cents : {3.0, 207.0, 380.0, 505.0, 698.0, 890.0, 1094.0, 1204.0, -497.0}) {
        SCOPED_TRACE(cents);
        const double sung = kSa * std::exp2(cents / 1200.0);
        std::vector<float> samples = signals::tone(signals::vibrato(sung, 8.0, 5.0),
                                                   signals::voice(0.5), kSeconds, kRate, 61);
        const double gain = signals::rmsOf(samples) / droneLevel * std::pow(10.0, -12.0 / 20.0);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(static_cast<double>(samples[i]) +
                                            gain * static_cast<double>(drone[i]));
        signals::addNoise(samples, 30.0, 67);
        const auto readout = errors(readAll(samples), 0.5, kSeconds - 0.05, sung, true);
        EXPECT_LE(quantile(readout, 0.5), 3.0);
        EXPECT_LE(quantile(readout, 0.95), 10.0);
    }
}

struct QuietCase {
    std::string name;
    std::vector<float> samples;
};

void PrintTo(const QuietCase &c, std::ostream *out) { *out << c.name; }

class NothingPitched : public testing::TestWithParam<QuietCase>
{
};

// Silence, breath and noise read as nothing pitched: the readout says so
// instead of jumping about.
TEST_P(NothingPitched, ReadsNothing)
{
    int pitched = 0;
    for (const pitch::Reading &r : readAll(GetParam().samples)) {
        if (r.pitched)
            ++pitched;
    }
    EXPECT_EQ(pitched, 0);
}

std::vector<QuietCase> quietSounds()
{
    constexpr std::size_t kTwoSeconds = std::size_t{2} * kRate;
    std::vector<float> quietNoise(kTwoSeconds, 0.0f);
    signals::addNoise(quietNoise, 0.0, 23, 0.0003);
    std::vector<float> loudNoise(kTwoSeconds, 0.0f);
    signals::addNoise(loudNoise, 0.0, 29, 0.3);
    std::vector<float> breathAndHiss = signals::breath(2.0, kRate, 31, 0.05);
    signals::addNoise(breathAndHiss, 20.0, 37);
    return {{"Silence", std::vector<float>(kTwoSeconds, 0.0f)},
            {"QuietHiss", quietNoise},
            {"LoudNoise", loudNoise},
            {"Breath", signals::breath(2.0, kRate)},
            {"LoudBreath", signals::breath(2.0, kRate, 41, 0.4)},
            {"BreathAndHiss", breathAndHiss}};
}

INSTANTIATE_TEST_SUITE_P(Sounds, NothingPitched, testing::ValuesIn(quietSounds()),
                         caseName<QuietCase>);

} // namespace
