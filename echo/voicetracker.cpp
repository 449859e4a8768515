// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "echo/voicetracker.h"

namespace echo {

namespace {

// A pitch whose harmonics hold this share of the program's power is one it
// plays, or one its sounds make up together...
constexpr double kOwnPitch = 0.15;
// ...and a voice at it is read where what is left is twice what was taken
// out (3 dB): in a room that echoes, a pluck's remains reach a sixth of the
// echo, and a voice that does not stand well above them is read at their
// pitch, or an octave off.
constexpr double kOverOwnPitch = 2.0;

double meanSquare(std::span<const float> samples)
{
    double sum = 0.0;
    for (const float sample : samples)
        sum += static_cast<double>(sample) * static_cast<double>(sample);
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

double meanSquareOfDifference(std::span<const float> a, std::span<const float> b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        sum += d * d;
    }
    return a.empty() ? 0.0 : sum / static_cast<double>(a.size());
}

} // namespace

VoiceTracker::VoiceTracker()
    : m_tracker(kRate)
    , m_residual(kFrame)
    , m_voice(kFrame)
    , m_silence(kFrame, 0.0f)
{}

VoiceTracker::Frame VoiceTracker::read(std::span<const float> microphone,
                                       std::span<const float> played)
{
    m_canceller.cancel(microphone, played, m_residual);
    m_room.cancel(microphone, played, m_voice);
    Frame frame;
    frame.level = meanSquare(microphone);
    const double cleanLeft = meanSquare(m_residual);
    const double cleanTakenOut = meanSquareOfDifference(microphone, m_residual);
    frame.verdict =
        m_gate.judge({frame.level, meanSquare(m_voice), meanSquareOfDifference(microphone, m_voice),
                      meanSquare(played), m_novelty.feed(played),
                      cleanTakenOut > 0.0 ? cleanLeft / cleanTakenOut : 1.0});
    // The room's canceller learns only while nobody may be singing.
    m_room.learn(m_gate.mayLearn() ? 1.0 : 0.0);
    // What the tracker reads: the microphone as it is where the program's
    // sound does not reach it (the canceller, finding nothing to take out,
    // would take a little of the voice), what the canceller left where the
    // musician is heard over it, and silence where they are not, so that
    // the tracker ends the note there rather than read the drone's remains.
    std::span<const float> heard = m_silence;
    if (m_gate.echoNegligible())
        heard = microphone;
    else if (frame.verdict == EchoGate::Verdict::Heard)
        heard = m_voice;
    // The tracker reads once a hundredth of a second, as a frame lasts.
    m_tracker.feed(heard, [&frame](const pitch::Reading &reading) { frame.reading = reading; });
    // The tracker reads over the last few hundredths of a second: a pitch it
    // gives where the gate no longer hears the musician is not shown. A
    // pitch the program itself is playing, read from what the canceller
    // left, may be the drone's remains rather than the voice: it is shown
    // only where what is left stands clearly above them.
    if (frame.reading.pitched && !m_gate.echoNegligible() &&
        (frame.verdict != EchoGate::Verdict::Heard ||
         (m_gate.share() < kOverOwnPitch &&
          (m_novelty.harmonicShare(frame.reading.frequency) >= kOwnPitch ||
           m_novelty.harmonicShare(frame.reading.steady) >= kOwnPitch)))) {
        frame.reading.pitched = false;
        frame.reading.frequency = 0.0;
        if (frame.verdict == EchoGate::Verdict::Heard)
            frame.verdict = EchoGate::Verdict::Drowned;
    }
    return frame;
}

void VoiceTracker::resetNote()
{
    m_tracker.reset();
    m_gate.restart();
}

} // namespace echo
