// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "echo/echogate.h"

#include <algorithm>
#include <cmath>

namespace echo {

namespace {

// Sound at the microphone must be at least this loud (mean square: the
// pitch tracker's own threshold of silence, -70 dB below full scale) to
// count.
constexpr double kHeardAtAll = 1e-7;
// The program's sound is negligible at the microphone where what reaches it
// lies this far (40 dB) under what the microphone hears, or under silence.
constexpr double kNegligible = 1e-4;
// What is left is the musician's where it is at least this share of what
// was taken out (-10 dB): a voice 6 dB under the drone passes, what a
// canceller leaves of the drone alone (-20 dB and less, once it has learnt
// the room) does not...
constexpr double kVoiceShare = 0.1;
// ...and once heard, while it stays above this share...
constexpr double kStillVoice = 0.07;
// ...for this many frames in a row (0.15 s): a pluck's burst is over sooner.
constexpr std::size_t kVoiceFrames = 15;
// A microphone that hears this much more than the program's sound brings
// it (3 dB) hears someone besides, whatever the canceller makes of it: a
// canceller learns, with the drone, part of a voice that sings its very
// notes (Sa over the drone's Sa), and leaves less of it than there is.
// While the canceller learns (for a second after the program begins to
// sound after a silence of a second or more, and for two after it plays
// something new: a tenth of its power at frequencies it has not played
// lately), this alone tells the musician.
constexpr double kExcess = 2.0;
constexpr std::size_t kLearningFrames = 100;
constexpr double kNew = 0.1;
constexpr std::size_t kLearningNewFrames = 200;
// ...and after something new, until what it leaves of the program's sound
// has settled under this share of it for half a second.
constexpr double kSettled = 0.03;
constexpr std::size_t kSettledFrames = 50;
// Above what the canceller usually leaves by this much (6 dB), what is left
// is more than the drone's remains: a musician too weak to read, once it
// lasts longer than a pluck's burst (0.3 s).
constexpr double kAboveRemains = 4.0;
constexpr std::size_t kDrownedFrames = 30;
// Smoothing over about four frames (40 ms), as long as the pitch tracker
// looks at for a reading of a middle voice.
constexpr double kSmoothing = 0.25;
// How fast the usual remains, and what reaches the microphone, may rise:
// tenfold in about five seconds, so that a room that changes (the laptop
// moved, headphones taken off) is learnt.
const double kRise = std::pow(10.0, 1.0 / 500.0);
// What reaches the microphone is judged over stretches of this many frames
// (a second): long enough that the room's delay and echoes do not matter.
constexpr std::size_t kStretchFrames = 100;

} // namespace

void EchoGate::restart()
{
    m_microphone = 0.0;
    m_left = 0.0;
    m_takenOut = 0.0;
    m_above = 0;
    m_aboveRemains = 0;
    m_heard = false;
}

EchoGate::Verdict EchoGate::judge(const Levels &levels)
{
    m_microphone += kSmoothing * (levels.microphone - m_microphone);
    m_left += kSmoothing * (levels.left - m_left);
    m_takenOut += kSmoothing * (levels.takenOut - m_takenOut);
    m_played += kSmoothing * (levels.played - m_played);

    const bool playing = m_played >= kHeardAtAll;
    if (playing) {
        if (m_quiet >= kLearningFrames)
            m_learning = kLearningFrames;
        m_quiet = 0;
        if (levels.novelty >= kNew) {
            m_learning = std::max(m_learning, kLearningNewFrames);
            m_settled = 0;
        }
        // Learnt over stretches in which nobody was heard: the microphone
        // then hears the program's sound alone.
        m_stretchMicrophone += levels.microphone;
        m_stretchPlayed += levels.played;
        m_stretchHeard += m_heard ? 1 : 0;
        if (++m_stretchFrames == kStretchFrames) {
            if (m_stretchHeard < kStretchFrames / 10)
                m_reaches = m_stretchMicrophone / m_stretchPlayed;
            m_stretchMicrophone = 0.0;
            m_stretchPlayed = 0.0;
            m_stretchFrames = 0;
            m_stretchHeard = 0;
        }
    } else {
        ++m_quiet;
    }
    const double reaching = m_reaches * m_played;
    m_negligible = reaching < std::max(kHeardAtAll, kNegligible * m_microphone);
    if (m_negligible) {
        m_above = 0;
        m_heard = true;
        return Verdict::Heard;
    }
    const double share = m_takenOut > 0.0 ? m_left / m_takenOut : 0.0;
    if (m_settled < kSettledFrames)
        m_settled = share < kSettled ? m_settled + 1 : 0;
    const bool learning =
        (m_learning > 0 || m_settled < kSettledFrames) && m_quiet < kLearningFrames;
    if (m_learning > 0)
        --m_learning;
    if (m_takenOut < kHeardAtAll && !learning) {
        m_heard = true;
        return Verdict::Heard;
    }
    const bool above = m_microphone >= kExcess * reaching ||
                       (!learning && share >= (m_heard ? kStillVoice : kVoiceShare));
    m_above = above ? m_above + 1 : 0;
    m_heard = m_above >= kVoiceFrames || (m_heard && m_above > 0);
    if (m_heard)
        return Verdict::Heard;
    return judgeOwn(share);
}

EchoGate::Verdict EchoGate::judgeOwn(double share)
{
    // Nobody is singing, or too quietly to read: what the canceller leaves
    // of the program's sound alone is learnt from here.
    m_leaves = std::min(m_leaves * kRise, std::max(share, 1e-6));
    m_aboveRemains =
        share >= kAboveRemains * m_leaves && m_left >= kHeardAtAll ? m_aboveRemains + 1 : 0;
    return m_aboveRemains >= kDrownedFrames ? Verdict::Drowned : Verdict::Own;
}

} // namespace echo
