// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Whether what is left after the echo canceller is the musician, or only
// what the canceller could not take out of the program's own sound. A
// canceller takes out most of the drone, never all: what is left of it is
// still the drone's pitch, and read as sung it would show the drone as if
// the musician sang it. So a frame is heard as the musician's only where:
//  - the program's sound hardly reaches the microphone (headphones): then
//    the canceller is not needed, and the microphone is read as it is;
//  - or the microphone hears clearly more than the program's sound brings
//    it, or what is left stands well above what the canceller took out (a
//    voice 6 dB under the drone still does), and has done so for a moment:
//    a string's pluck can leave a burst of itself behind while the
//    canceller catches up, which is over in a tenth of a second or so;
//  - while the canceller first learns the room (as the program starts to
//    sound after a silence), or learns frequencies the program has not
//    played lately (a new string, a new Sa, a Play), it takes out little of
//    them yet: what is left must then stand above all the program's sound
//    is likely to bring.
//
// Where the musician is there but too weak beside the drone to be read, the
// gate says so too: what is left then stands well above what the canceller
// usually leaves of the drone alone, for longer than a pluck's burst, yet
// not far enough above the drone to be read. Standard C++ only.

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

    // The mean squares of a frame: the microphone's, what the canceller
    // left of it and took out of it, and what the program played; and how
    // new what it played is to the canceller (Novelty).
    struct Levels {
        double microphone;
        double left;
        double takenOut;
        double played;
        double novelty;
    };

    Verdict judge(const Levels &levels);
    // Whether so little of the program's sound reaches the microphone that
    // the frame just judged is best read as the microphone heard it.
    bool echoNegligible() const { return m_negligible; }
    // Whether someone may be singing: heard, or on the way to being heard.
    bool maySing() const { return m_heard || m_above > 0; }

    // Forgets the moment (sound was lost on the way); what it knows of the
    // room it keeps.
    void restart();

private:
    Verdict judgeOwn(double share);

    double m_microphone = 0.0; // each smoothed over a few frames
    double m_left = 0.0;
    double m_takenOut = 0.0;
    double m_played = 0.0;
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
    std::size_t m_settled = 0; // frames in a row in which the canceller left little
    // Frames in a row in which what was left stood above the program's
    // remains, and in which it stood above what the canceller usually leaves.
    std::size_t m_above = 0;
    std::size_t m_aboveRemains = 0;
    bool m_heard = false;
    // The least share of the echo that the canceller leaves, as it lately
    // did with nobody singing: rises slowly, falls at once.
    double m_leaves = 1.0;
};

} // namespace echo
