// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// The musician's pitch with the program's own sound taken out, in a room of
// the test's own making: the tanpura drone from a loudspeaker reaches the
// microphone late and with the room's echoes, a voice sings over it, and
// what is shown (the readout, as the Practice window shows it) must be the
// voice, never the drone.
#include "echo/voicetracker.h"
#include "pitch/readout.h"
#include "synth/tanpura.h"
#include "tests/echo/room.h"
#include "tests/pitch/signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = echo::VoiceTracker::kRate;
constexpr std::size_t kFrame = echo::VoiceTracker::kFrame;
constexpr double kSa = 138.5913; // C#3
// How long the canceller may take to learn the room.
constexpr double kLearning = 1.0;
// When the voice begins: after the drone's first cycle, in which each of its
// strings is heard for the first time (a musician listens to the tanpura a
// moment before singing). A string the canceller has never heard, plucked
// while the musician sings, it learns only once they pause.
constexpr double kCycle = 4.0;
constexpr double kVoiceFrom = kCycle;
// The notes sung: Sa, Re, komal Ga, Ma, Pa, Dha, Ni and the upper Sa.
const std::vector<double> kNotes = {1.0,     9.0 / 8, 6.0 / 5,  4.0 / 3,
                                    3.0 / 2, 5.0 / 3, 15.0 / 8, 2.0};
constexpr double kNoteSeconds = 1.2;
constexpr double kBetweenNotes = 0.3;

// A change of the drone's tuning at a moment of the sound.
struct Retuning {
    double at;
    synth::TanpuraTuning tuning;
};

std::vector<float> drone(double seconds, synth::TanpuraTuning tuning,
                         const std::vector<Retuning> &retunings = {})
{
    synth::Tanpura tanpura(kRate);
    tanpura.setTuning(tuning);
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    std::size_t done = 0;
    for (const Retuning &retuning : retunings) {
        const auto until = static_cast<std::size_t>(retuning.at * kRate);
        tanpura.render(out.data() + done, until - done);
        done = until;
        tanpura.setTuning(retuning.tuning);
    }
    tanpura.render(out.data() + done, out.size() - done);
    return out;
}

synth::TanpuraTuning loudest(synth::FirstString first = synth::FirstString::Pa)
{
    return {kSa, first, 4.0, 1.0};
}

// A sung note: eight harmonics, a vibrato of 20 cents either way at 5.5 Hz,
// a little breath noise.
std::vector<float> sung(double frequency, double rms)
{
    auto note = signals::tone(signals::vibrato(frequency, 20.0, 5.5), signals::eightHarmonics(),
                              kNoteSeconds, kRate, 3, rms);
    signals::addNoise(note, 30.0);
    return note;
}

// The voice: after the canceller's time to learn, each note in turn with a
// breath's pause between.
std::vector<float> voice(double rms)
{
    std::vector<float> out(static_cast<std::size_t>(kVoiceFrom * kRate), 0.0f);
    for (const double note : kNotes) {
        const auto samples = sung(kSa * note, rms);
        out.insert(out.end(), samples.begin(), samples.end());
        out.resize(out.size() + static_cast<std::size_t>(kBetweenNotes * kRate), 0.0f);
    }
    return out;
}

double rmsOf(const std::vector<float> &samples) { return signals::rmsOf(samples); }

void mixInto(std::vector<float> &into, const std::vector<float> &add)
{
    for (std::size_t i = 0; i < std::min(into.size(), add.size()); ++i)
        into[i] += add[i];
}

// What the readout shows at each frame (none: "—"), and the gate's verdict.
struct Shown {
    double time;
    std::optional<double> note;
    echo::EchoGate::Verdict verdict;
};

std::vector<Shown> listen(const std::vector<float> &microphone, const std::vector<float> &played)
{
    echo::VoiceTracker tracker;
    pitch::Readout readout;
    std::vector<Shown> shown;
    for (std::size_t at = 0; at + kFrame <= microphone.size(); at += kFrame) {
        const auto frame =
            tracker.read({microphone.data() + at, kFrame}, {played.data() + at, kFrame});
        readout.add(frame.reading);
        shown.push_back({static_cast<double>(at + kFrame) / kRate, readout.note(), frame.verdict});
    }
    return shown;
}

// The longest run, in seconds, of frames from `from` on for which `wrong`
// holds.
template <typename Wrong>
double longestRun(const std::vector<Shown> &shown, double from, Wrong wrong)
{
    double longest = 0.0;
    double run = 0.0;
    for (const Shown &s : shown) {
        if (s.time < from)
            continue;
        run = wrong(s) ? run + static_cast<double>(kFrame) / kRate : 0.0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The note sung at a moment, if any.
std::optional<double> noteSungAt(double time)
{
    const double since = time - kVoiceFrom;
    if (since < 0.0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(since / (kNoteSeconds + kBetweenNotes));
    const double into = since - static_cast<double>(index) * (kNoteSeconds + kBetweenNotes);
    if (index >= kNotes.size() || into > kNoteSeconds)
        return std::nullopt;
    return kSa * kNotes[index];
}

double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct DroneCase {
    std::string name;
    synth::FirstString first;
    double delay;
};

class DroneAlone : public testing::TestWithParam<DroneCase>
{
};

// Nobody sings: once the canceller has learnt the room, nothing is shown,
// whatever the drone's first string and however late it reaches the
// microphone.
TEST_P(DroneAlone, ShowsNothing)
{
    const DroneCase &c = GetParam();
    const auto played = drone(6.0, loudest(c.first));
    const auto microphone = room::heard(played, room::response(c.delay, 0.4, 0.7, kRate));
    const auto shown = listen(microphone, played);
    std::size_t showing = 0;
    std::size_t frames = 0;
    for (const Shown &s : shown) {
        if (s.time < kLearning)
            continue;
        ++frames;
        showing += s.note ? 1U : 0U;
    }
    EXPECT_LE(static_cast<double>(showing), 0.01 * static_cast<double>(frames));
    EXPECT_LT(longestRun(shown, kLearning, [](const Shown &s) { return s.note.has_value(); }), 0.2);
}

std::string droneCaseName(const testing::TestParamInfo<DroneCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Room, DroneAlone,
                         testing::Values(DroneCase{"PaNear", synth::FirstString::Pa, 0.02},
                                         DroneCase{"PaFar", synth::FirstString::Pa, 0.15},
                                         DroneCase{"Ma", synth::FirstString::Ma, 0.08},
                                         DroneCase{"Ni", synth::FirstString::Ni, 0.08},
                                         DroneCase{"LowerSa", synth::FirstString::LowerSa, 0.08}),
                         droneCaseName);

// The longest a note far (50 cents or more) from any sung was shown: from
// the note sung then, and from the one sung just before, which the readout
// holds a moment after it ends.
double longestWrong(const std::vector<Shown> &shown)
{
    return longestRun(shown, kLearning, [](const Shown &s) {
        const std::array<double, 2> before = {0.0, pitch::Readout::kHoldSeconds + 0.1};
        return s.note && std::ranges::all_of(before, [&s](double back) {
                   const auto sung = noteSungAt(s.time - back);
                   return !sung || std::abs(signals::centsBetween(*s.note, *sung)) > 50.0;
               });
    });
}

double voiceSeconds()
{
    return kVoiceFrom + static_cast<double>(kNotes.size()) * (kNoteSeconds + kBetweenNotes);
}

struct VoiceCase {
    std::string name;
    double delay;
    double decibels; // the voice against the drone, as the microphone hears them
    // Whether every note reads within a cent of its centre at the median.
    // As loud as the drone, a voice that sings the drone's own notes (Sa,
    // Pa, the upper Sa) is at times told drowned instead, or read a few
    // cents off, where a pluck's remains mix with it; it is never read far
    // off.
    bool atCentre;
};

class VoiceOverDrone : public testing::TestWithParam<VoiceCase>
{
};

// Each note sung over the drone reads at its centre, and nothing far off is
// shown for a tenth of a second (neither the drone's pitch nor the voice's
// octave).
TEST_P(VoiceOverDrone, ReadsTheVoice)
{
    const VoiceCase &c = GetParam();
    const auto played = drone(voiceSeconds(), loudest());
    auto microphone = room::heard(played, room::response(c.delay, 0.4, 0.7, kRate));
    mixInto(microphone, voice(rmsOf(microphone) * std::pow(10.0, c.decibels / 20.0)));
    const auto shown = listen(microphone, played);

    for (std::size_t n = 0; c.atCentre && n < kNotes.size(); ++n) {
        const double from = kVoiceFrom + static_cast<double>(n) * (kNoteSeconds + kBetweenNotes);
        std::vector<double> cents;
        for (const Shown &s : shown) {
            if (s.time >= from + 0.3 && s.time <= from + kNoteSeconds && s.note)
                cents.push_back(signals::centsBetween(*s.note, kSa * kNotes[n]));
        }
        SCOPED_TRACE("note " + std::to_string(n) + ", " + std::to_string(cents.size()) +
                     " readings");
        ASSERT_GT(cents.size(), 30U);
        EXPECT_LT(std::abs(median(cents)), 1.0);
    }
    EXPECT_LT(longestWrong(shown), 0.1);
}

std::string voiceCaseName(const testing::TestParamInfo<VoiceCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Room, VoiceOverDrone,
                         testing::Values(VoiceCase{"LouderNear", 0.02, 6.0, true},
                                         VoiceCase{"LouderFar", 0.15, 6.0, true},
                                         VoiceCase{"AsLoudNear", 0.02, 0.0, false},
                                         VoiceCase{"AsLoudFar", 0.15, 0.0, false}),
                         voiceCaseName);

// A voice 12 dB under the drone is never shown as another note; it is told
// as drowned for most of the time it sings (once it has sung for longer
// than a pluck's remains last).
TEST(VoiceUnderDrone, ReadRightOrToldDrowned)
{
    const auto played = drone(voiceSeconds(), loudest());
    auto microphone = room::heard(played, room::response(0.08, 0.4, 0.7, kRate));
    mixInto(microphone, voice(rmsOf(microphone) * std::pow(10.0, -12.0 / 20.0)));
    const auto shown = listen(microphone, played);
    std::size_t singing = 0;
    std::size_t readOrTold = 0;
    for (const Shown &s : shown) {
        const auto sung = noteSungAt(s.time - 0.2);
        if (!sung || !noteSungAt(s.time))
            continue;
        ++singing;
        const bool right = s.note && std::abs(signals::centsBetween(*s.note, *sung)) <= 50.0;
        readOrTold += right || s.verdict == echo::EchoGate::Verdict::Drowned ? 1U : 0U;
    }
    EXPECT_GE(static_cast<double>(readOrTold), 0.5 * static_cast<double>(singing));
    EXPECT_LT(longestWrong(shown), 0.1);
}

// The drone made louder, then retuned to another Sa: within a second of each
// change the canceller has followed it, and nothing is shown.
TEST(DroneChanges, AreFollowed)
{
    synth::TanpuraTuning quieter = loudest();
    quieter.volume = 0.4;
    synth::TanpuraTuning otherSa = loudest();
    otherSa.sa = kSa * 1.5;
    const auto played = drone(12.0, quieter, {{4.0, loudest()}, {8.0, otherSa}});
    const auto microphone = room::heard(played, room::response(0.08, 0.4, 0.7, kRate));
    const auto shown = listen(microphone, played);
    for (const double change : {0.0, 4.0, 8.0}) {
        SCOPED_TRACE("from " + std::to_string(change) + " s");
        std::size_t showing = 0;
        for (const Shown &s : shown)
            showing += s.time >= change + kLearning && s.time < change + 4.0 && s.note ? 1U : 0U;
        EXPECT_LE(showing, 3U);
    }
}

// With headphones the microphone hears none of the drone: the voice reads as
// the tracker alone reads it.
TEST(Headphones, NothingChanges)
{
    const auto played = drone(voiceSeconds(), loudest());
    const auto microphone = voice(0.1);
    const std::vector<float> nothing(played.size(), 0.0f);
    const auto withDrone = listen(microphone, played);
    const auto alone = listen(microphone, nothing);
    ASSERT_EQ(withDrone.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(withDrone[i].note.has_value(), alone[i].note.has_value())
            << "at " << alone[i].time;
        if (alone[i].note) {
            EXPECT_NEAR(signals::centsBetween(*withDrone[i].note, *alone[i].note), 0.0, 0.05)
                << "at " << alone[i].time;
        }
    }
}

} // namespace
