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
// What is left is the musician's where it is at least this share of the
// echo (-7 dB), and this far (8 dB) above what the canceller usually
// leaves of the program's sound: a voice 6 dB under the drone passes, what
// the canceller leaves of a pluck's attack (-8 dB at its strongest, for a
// few hundredths of a second) does not...
constexpr double kVoiceShare = 0.5;
constexpr double kClear = 6.3;
// ...for this many frames in a row (0.15 s): a pluck's burst is over sooner;
// and once heard, while it stays above a tenth of the echo (-10 dB) and
// 5 dB above the usual.
constexpr std::size_t kVoiceFrames = 15;
constexpr double kStillShare = 0.25;
constexpr double kStillClear = 3.2;
// Above a thirtieth of the echo (-15 dB) and 5 dB above what the canceller
// usually leaves, but not clearly, what is left is more than the drone's
// remains: a musician too weak to read, once it lasts longer than a pluck's
// burst (0.3 s). The room's canceller does not learn from it.
constexpr double kSomeoneShare = 0.03;
constexpr double kAboveRemains = 3.2;
constexpr std::size_t kDrownedFrames = 20;
// A microphone that hears this much more than the program's sound brings
// it (3 dB) hears someone besides. While the canceller learns (for a second
// after the program begins to sound after a silence of a second or more,
// and for two after it plays something new: a tenth of its power at
// frequencies it has not played lately), what it leaves of the new sound is
// no voice unless this says so too.
constexpr double kExcess = 1.6;
constexpr std::size_t kLearningFrames = 100;
constexpr double kNew = 0.1;
constexpr std::size_t kLearningNewFrames = 200;
// The room's canceller learns once nobody may have been there for this
// many frames (50 ms).
constexpr std::size_t kQuietBeforeLearning = 5;
// The room's canceller is taken to be wrong where it leaves this many times
// (12 dB) more than the always-learning one for a second in a row: nobody
// sings that long in a way that one takes out and the other does not.
constexpr double kStale = 16.0;
constexpr std::size_t kStaleFrames = 5;
// Smoothing over about four frames (40 ms), as long as the pitch tracker
// looks at for a reading of a middle voice.
constexpr double kSmoothing = 0.25;
// Whether the microphone hears more than the program's sound brings it is
// judged over about twenty frames (0.2 s), long enough for the room's echoes.
constexpr double kSlowSmoothing = 0.05;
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
    m_sinceVoice = 0;
    m_stale = 0;
    m_heard = false;
    m_maybeVoice = false;
}

void EchoGate::learnReach(const Levels &levels)
{
    // Learnt over stretches in which nobody was heard: the microphone then
    // hears the program's sound alone.
    m_stretchMicrophone += levels.microphone;
    m_stretchPlayed += levels.played;
    m_stretchHeard += (m_heard || m_maybeVoice) && levels.microphone >= kHeardAtAll ? 1 : 0;
    if (++m_stretchFrames == kStretchFrames) {
        if (m_stretchHeard < kStretchFrames / 5 && m_stretchPlayed > 0.0)
            m_reaches = m_stretchMicrophone / m_stretchPlayed;
        m_stretchMicrophone = 0.0;
        m_stretchPlayed = 0.0;
        m_stretchFrames = 0;
        m_stretchHeard = 0;
    }
}

EchoGate::Verdict EchoGate::judge(const Levels &levels)
{
    m_microphone += kSmoothing * (levels.microphone - m_microphone);
    m_left += kSmoothing * (levels.left - m_left);
    m_takenOut += kSmoothing * (levels.takenOut - m_takenOut);
    m_played += kSmoothing * (levels.played - m_played);
    m_cleanShare += kSmoothing * (levels.cleanShare - m_cleanShare);
    m_slowMicrophone += kSlowSmoothing * (levels.microphone - m_slowMicrophone);
    m_slowReaching += kSlowSmoothing * (m_reaches * levels.played - m_slowReaching);

    const bool playing = m_played >= kHeardAtAll;
    if (playing) {
        if (m_quiet >= kLearningFrames)
            m_learning = kLearningFrames;
        m_quiet = 0;
        if (levels.novelty >= kNew)
            m_learning = std::max(m_learning, kLearningNewFrames);
        learnReach(levels);
    } else {
        ++m_quiet;
    }
    const bool learning = m_learning > 0;
    if (m_learning > 0)
        --m_learning;

    const double reaching = m_reaches * m_played;
    m_negligible = reaching < std::max(kHeardAtAll, kNegligible * m_microphone);
    if (m_negligible) {
        // The voice alone: nothing for the room's canceller to learn.
        m_above = 0;
        m_heard = true;
        m_mayLearn = false;
        return Verdict::Heard;
    }
    if (m_takenOut < kHeardAtAll && !learning) {
        m_heard = true;
        m_maybeVoice = false;
        m_mayLearn = true;
        return Verdict::Heard;
    }

    const double share = m_takenOut > 0.0 ? m_left / m_takenOut : 1.0;
    m_share = std::min(share, levels.takenOut > 0.0 ? levels.left / levels.takenOut : 1.0);
    const bool excess = m_slowMicrophone >= kExcess * m_slowReaching;
    // What the room's canceller leaves is its own error, not a voice, where
    // the always-learning canceller leaves next to nothing.
    m_stale = share > kStale * m_cleanShare && m_cleanShare < kSomeoneShare ? m_stale + 1 : 0;
    const bool stale = m_stale >= kStaleFrames;
    // A voice that stops is let go at once: what the canceller leaves in
    // the frame just judged falls before the smoothed share does.
    const bool clear = !stale && (m_heard ? m_share >= std::max(kStillShare, kStillClear * m_leaves)
                                          : share >= std::max(kVoiceShare, kClear * m_leaves) &&
                                                (!learning || excess));
    // More than the usual remains: someone may be there, and the room's
    // canceller does not learn, even while it learns something new (where
    // what it leaves of that keeps it from learning, the always-learning
    // canceller soon shows it to be stale).
    const bool stands = !stale && share >= std::max(kSomeoneShare, kAboveRemains * m_leaves);
    const bool someone = stands && (!learning || excess);
    m_above = clear ? m_above + 1 : 0;
    m_heard = m_above >= kVoiceFrames || (m_heard && clear);
    m_aboveRemains = someone && !m_heard ? m_aboveRemains + 1 : 0;
    m_maybeVoice = excess || (!stale && share >= kVoiceShare);
    m_sinceVoice = m_heard || stands || excess ? 0 : m_sinceVoice + 1;
    m_mayLearn = m_sinceVoice >= kQuietBeforeLearning;
    // Nobody is singing: what the canceller leaves of the program's sound
    // alone is learnt from here.
    if (!m_heard && !stands && !stale)
        m_leaves = std::min(m_leaves * kRise, std::max(share, 1e-6));

    if (m_heard)
        return Verdict::Heard;
    return m_aboveRemains >= kDrownedFrames ? Verdict::Drowned : Verdict::Own;
}

} // namespace echo
