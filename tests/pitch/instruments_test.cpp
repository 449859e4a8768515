// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The pitch of instruments and voices beyond the plain sung tone: a flute's
// top octave, a voice whose second harmonic swamps its fundamental, a
// plucked string's attack, vibrato as wide and as fast as singers and
// string players make it, and the pitch moving: a meend, a taan, an andolan.
#include "pitch/tracker.h"
#include "tests/pitch/signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;

std::vector<pitch::Reading> readAll(const std::vector<float> &samples)
{
    pitch::Tracker tracker(kRate);
    std::vector<pitch::Reading> readings;
    for (std::size_t i = 0; i < samples.size(); i += 480) {
        const std::size_t count = std::min<std::size_t>(480, samples.size() - i);
        tracker.feed({samples.data() + i, count},
                     [&](const pitch::Reading &reading) { readings.push_back(reading); });
    }
    return readings;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 1e9;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// A flute's spectrum: the fundamental and little above it.
signals::Harmonics flute() { return {1.0, 0.35, 0.1, 0.05}; }

struct FundamentalCase {
    std::string name;
    double frequency;
    signals::Harmonics harmonics;
    double decay = 0.0; // seconds to fall by 60 dB, for a plucked string; 0 where it is held
    bool inRange = true;
};

void PrintTo(const FundamentalCase &c, std::ostream *out) { *out << c.name; }

class AtItsFundamental : public testing::TestWithParam<FundamentalCase>
{
};

// Every pitch from 50 to 2500 Hz is read at its fundamental, and never an
// octave away, whatever its spectrum; a pitch beyond the range is not read
// at all, rather than read an octave down.
TEST_P(AtItsFundamental, NeverAnOctaveAway)
{
    const FundamentalCase &c = GetParam();
    constexpr double kSeconds = 1.5;
    std::vector<float> samples =
        signals::tone(signals::steady(c.frequency), c.harmonics, kSeconds, kRate, 83);
    if (c.decay > 0.0)
        signals::pluck(samples, kRate, c.decay);
    // A plucked string's noise lies 60 dB below its onset: it is judged
    // while it rings 30 dB above it.
    signals::addNoise(samples, c.decay > 0.0 ? 60.0 : 30.0, 89, c.decay > 0.0 ? 0.1 : 0.0);
    const double judged = c.decay > 0.0 ? c.decay / 2.0 : kSeconds - 0.05;
    int pitched = 0;
    int due = 0;
    std::vector<double> readout;
    for (const pitch::Reading &r : readAll(samples)) {
        SCOPED_TRACE(r.time);
        if (!c.inRange) {
            EXPECT_FALSE(r.pitched) << r.frequency << " Hz read";
            continue;
        }
        if (r.pitched) {
            EXPECT_LE(std::abs(signals::centsBetween(r.frequency, c.frequency)), 20.0);
            EXPECT_LE(std::abs(signals::centsBetween(r.steady, c.frequency)), 20.0);
        }
        if (r.time < 0.3 || r.time > judged)
            continue;
        ++due;
        if (r.pitched) {
            ++pitched;
            readout.push_back(std::abs(signals::centsBetween(r.steady, c.frequency)));
        }
    }
    if (c.inRange) {
        EXPECT_GE(pitched, due * 95 / 100) << "readings missed";
        EXPECT_LE(median(readout), 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spectra, AtItsFundamental,
    testing::Values(
        FundamentalCase{"Flute1650", 1650.0, flute()}, FundamentalCase{"FluteA6", 1760.0, flute()},
        FundamentalCase{"FluteB6", 1975.53, flute()}, FundamentalCase{"FluteC7", 2093.0, flute()},
        FundamentalCase{"Flute2349", 2349.32, flute()},
        FundamentalCase{"Flute2500", 2500.0, flute()},
        FundamentalCase{"FluteAboveTheRange", 2800.0, flute(), 0.0, false},
        FundamentalCase{"FluteFarAboveIt", 3520.0, flute(), 0.0, false},
        FundamentalCase{"WeakFundamental", 196.0, {0.15, 1.0, 0.2, 0.1}},
        FundamentalCase{"WeakFundamentalLow", 65.41, {0.15, 1.0, 0.2, 0.1}},
        FundamentalCase{"SitarPluck", 207.65, {0.2, 1.0, 0.15, 0.4, 0.1, 0.2, 0.05, 0.1}, 1.5},
        FundamentalCase{"KotoPluck", 392.0, {1.0, 0.8, 0.5, 0.3, 0.2, 0.1}, 0.8}),
    caseName<FundamentalCase>);

struct VibratoCase {
    std::string name;
    double rate;   // Hz
    double depth;  // cents either way
    double centre; // Hz
};

void PrintTo(const VibratoCase &c, std::ostream *out) { *out << c.name; }

class WideVibrato : public testing::TestWithParam<VibratoCase>
{
};

// A vibrato of 5 to 7 Hz, up to 50 cents either way, at pitches across the
// range: once a second of it is heard, the readout stands within a cent of
// its centre and swings by at most 2 cents, and never calls it moving.
TEST_P(WideVibrato, ReadoutStandsAtTheCentre)
{
    const VibratoCase &c = GetParam();
    std::vector<float> samples = signals::tone(signals::vibrato(c.centre, c.depth, c.rate),
                                               signals::voice(0.5), 3.5, kRate, 97);
    signals::addNoise(samples, 30.0, 101);
    double lowest = 1e9;
    double highest = -1e9;
    for (const pitch::Reading &r : readAll(samples)) {
        if (r.time < 1.3 || r.time > 3.45)
            continue;
        SCOPED_TRACE(r.time);
        ASSERT_TRUE(r.pitched);
        EXPECT_FALSE(r.moving);
        const double off = signals::centsBetween(r.steady, c.centre);
        EXPECT_LE(std::abs(off), 1.0);
        lowest = std::min(lowest, off);
        highest = std::max(highest, off);
    }
    EXPECT_LE(highest - lowest, 2.0) << "the readout swings";
}

INSTANTIATE_TEST_SUITE_P(Rates, WideVibrato,
                         testing::Values(VibratoCase{"At5Hz30Cents", 5.0, 30.0, 98.0},
                                         VibratoCase{"At5Hz50Cents", 5.0, 50.0, 220.0},
                                         VibratoCase{"At5_5Hz30Cents", 5.5, 30.0, 349.23},
                                         VibratoCase{"At5_5Hz50Cents", 5.5, 50.0, 659.26},
                                         VibratoCase{"At6Hz30Cents", 6.0, 30.0, 1318.5},
                                         VibratoCase{"At6Hz50Cents", 6.0, 50.0, 146.83},
                                         VibratoCase{"At7Hz30Cents", 7.0, 30.0, 440.0},
                                         VibratoCase{"At7Hz50Cents", 7.0, 50.0, 277.18}),
                         caseName<VibratoCase>);

// A meend of 200 cents over half a second between two held notes: while it
// glides the readout says so, or shows the pitch as it is now; a stale
// figure is never shown as a note held. Each held note reads to a cent, and
// as held.
TEST(MovingPitch, AMeendIsShownAsMoving)
{
    constexpr double kFrom = 233.08;
    constexpr double kStart = 0.8;
    constexpr double kGlide = 0.5;
    const auto pitchAt = signals::glide(kFrom, 200.0, kStart, kGlide);
    std::vector<float> samples = signals::tone(pitchAt, signals::voice(0.5), 2.4, kRate, 103);
    signals::addNoise(samples, 30.0, 107);
    for (const pitch::Reading &r : readAll(samples)) {
        SCOPED_TRACE(r.time);
        if (!r.pitched)
            continue;
        if ((r.time > 0.3 && r.time < kStart) || r.time > kStart + kGlide + 0.4) {
            EXPECT_FALSE(r.moving);
            EXPECT_LE(std::abs(signals::centsBetween(r.steady, pitchAt(r.time))), 1.0);
        } else if (r.time > kStart + 0.1 && r.time < kStart + kGlide) {
            EXPECT_TRUE(r.moving ||
                        std::abs(signals::centsBetween(r.steady, pitchAt(r.time))) <= 10.0)
                << r.steady << " Hz shown as held at " << pitchAt(r.time) << " Hz";
        }
    }
}

// A taan: notes of an eighth of a second, up and down the scale. The
// readout calls it moving; the note it ends on reads as held.
TEST(MovingPitch, ATaanIsShownAsMoving)
{
    const std::vector<double> steps = {0, 204, 386, 498, 702, 498, 386, 204, 0, 204, 386, 498};
    constexpr double kSa = 196.0;
    constexpr double kNote = 0.125;
    const double end = kNote * static_cast<double>(steps.size());
    const auto pitchAt = [&](double t) {
        const auto i = std::min(steps.size() - 1, static_cast<std::size_t>(t / kNote));
        return kSa * std::exp2(steps[i] / 1200.0);
    };
    std::vector<float> samples = signals::tone(pitchAt, signals::voice(0.5), end + 0.8, kRate, 109);
    signals::addNoise(samples, 30.0, 113);
    int during = 0;
    int moving = 0;
    for (const pitch::Reading &r : readAll(samples)) {
        SCOPED_TRACE(r.time);
        if (r.pitched && r.time > 2.5 * kNote && r.time < end) {
            ++during;
            moving += r.moving ? 1 : 0;
        } else if (r.time > end + 0.4) {
            EXPECT_TRUE(r.pitched);
            EXPECT_FALSE(r.moving);
            EXPECT_LE(std::abs(signals::centsBetween(r.steady, pitchAt(r.time))), 0.5);
        }
    }
    EXPECT_GE(moving, during * 8 / 10);
}

// An andolan, a slow swing of 20 cents either way once a second about a
// note: the trace follows it, and is not smoothed out with the readout.
TEST(MovingPitch, TheTraceFollowsAnAndolan)
{
    const auto pitchAt = signals::vibrato(311.13, 20.0, 1.0);
    std::vector<float> samples = signals::tone(pitchAt, signals::voice(0.5), 4.0, kRate, 127);
    signals::addNoise(samples, 30.0, 131);
    double lowest = 1e9;
    double highest = -1e9;
    for (const pitch::Reading &r : readAll(samples)) {
        if (r.time < 0.3 || r.time > 3.95)
            continue;
        SCOPED_TRACE(r.time);
        ASSERT_TRUE(r.pitched);
        const double trace = signals::centsBetween(r.frequency, 311.13);
        double nearest = 1e9;
        for (double back = 0.0; back <= 0.06; back += 0.001)
            nearest = std::min(
                nearest, std::abs(trace - signals::centsBetween(pitchAt(r.time - back), 311.13)));
        EXPECT_LE(nearest, 1.0);
        lowest = std::min(lowest, trace);
        highest = std::max(highest, trace);
    }
    EXPECT_GE(highest - lowest, 38.0);
}

} // namespace
