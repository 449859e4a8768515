// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "echo/voicetracker.h"

namespace echo {

namespace {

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
    frame.verdict = m_gate.judge({frame.level, meanSquare(m_residual),
                                  meanSquareOfDifference(microphone, m_residual),
                                  meanSquare(played), m_novelty.feed(played)});
    // The room's own canceller learns only while nobody may be singing.
    m_room.learn(m_gate.maySing() ? 0.0 : 1.0);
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
    return frame;
}

void VoiceTracker::resetNote()
{
    m_tracker.reset();
    m_gate.restart();
}

} // namespace echo
