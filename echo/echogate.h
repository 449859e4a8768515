// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Whether what is left after the room's canceller is the musician, or only
// what the canceller could not take out of the program's own sound. A
// canceller takes out most of the drone, never all: what is left of it is
// still the drone's pitch, and read as sung it would show the drone as if
// the musician sang it. So a frame is heard as the musician's only where:
//  - the program's sound hardly reaches the microphone (headphones): then
//    the canceller is not needed, and the microphone is read as it is;
//  - or what is left is half the echo or more, well above what the
//    canceller usually leaves of the program's sound alone, and has been
//    for a moment: a string's pluck leaves a burst of itself behind (the
//    canceller knows the room well only at the drone's own frequencies, and
//    a pluck's attack has others), which is over in a tenth of a second or
//    so, and weaker;
//  - while the canceller learns frequencies the program has not played
//    lately (a new string, a new Sa, a Play, or anything after a silence),
//    it takes out little of them yet: the microphone must then hear clearly
//    more than the program's sound brings it as well.
//
// The gate also tells the room's canceller when it may learn: only while
// nobody may be singing, so that it never learns the voice (a voice that
// sings the drone's own notes, Sa over the drone's Sa, would otherwise be
// taken out with it). A canceller that is wrong and held still would stay
// wrong, the rest of it taken for a voice: libspeexdsp's canceller, which
// learns all the time, says when nothing but the program's sound is there,
// and a room canceller that then leaves far more than it does is taken to
// be wrong: what it leaves is nobody's, and it learns again.
//
// Where the musician is there but too weak beside the drone to be read, the
// gate says so too: what is left then stands above what the canceller
// usually leaves, for longer than a pluck's burst, yet not far enough above
// it to be read without the drone's remains. Standard C++ only.

#include <cstddef>

namespace echo {

class EchoGate
{
public:
    enum class Verdict {
        Heard,   // the musician, or nothing at all: read it
        Own,     // the program's own sound, or what is left of it: nothing to read
        Drowned, // the musician, too weak beside the program's sound to read
    };

    // The mean squares of a frame: the microphone's, what the room's
    // canceller left of it and took out of it, and what the program played;
    // how new what it played is (Novelty); and the share of the echo that
    // the always-learning canceller left.
    struct Levels {
        double microphone;
        double left;
        double takenOut;
        double played;
        double novelty;
        double cleanShare;
    };

    Verdict judge(const Levels &levels);
    // Whether so little of the program's sound reaches the microphone that
    // the frame just judged is best read as the microphone heard it.
    bool echoNegligible() const { return m_negligible; }
    // Whether the room's canceller may learn from the frame just judged.
    bool mayLearn() const { return m_mayLearn; }
    // What the room's canceller leaves, as a share of what it takes out: the
    // less of it smoothed over a few frames and in the frame just judged
    // (where a voice has just stopped, the smoothed share still holds it).
    double share() const { return m_share; }

    // Forgets the moment (sound was lost on the way); what it knows of the
    // room it keeps.
    void restart();

private:
    void learnReach(const Levels &levels);

    double m_microphone = 0.0; // each smoothed over a few frames
    double m_left = 0.0;
    double m_takenOut = 0.0;
    double m_played = 0.0;
    double m_cleanShare = 1.0;
    double m_share = 1.0;
    double m_slowMicrophone = 0.0; // smoothed over a fifth of a second
    double m_slowReaching = 0.0;
    // How much of what the program plays reaches the microphone, in mean
    // square, as the last second in which nobody was heard showed. Until it
    // is known, all of it is taken to.
    double m_reaches = 1.0;
    double m_stretchMicrophone = 0.0;
    double m_stretchPlayed = 0.0;
    std::size_t m_stretchFrames = 0;
    std::size_t m_stretchHeard = 0;
    bool m_negligible = false;
    // Frames of silence from the program, and frames to go while the
    // canceller learns what it plays anew.
    std::size_t m_quiet = 0;
    std::size_t m_learning = 0;
    // Frames in a row in which what was left stood clearly above the
    // program's remains, and in which it stood above them at all.
    std::size_t m_above = 0;
    std::size_t m_aboveRemains = 0;
    // Frames since the last in which anyone may have been there.
    std::size_t m_sinceVoice = 0;
    // Frames in a row in which the room's canceller left far more than the
    // always-learning one.
    std::size_t m_stale = 0;
    bool m_heard = false;
    bool m_maybeVoice = false; // the last frame may have held a voice
    bool m_mayLearn = true;
    // The share of the echo that the room's canceller usually leaves, as it
    // lately did with nobody singing: falls at once, rises slowly.
    double m_leaves = 1.0;
};

} // namespace echo
