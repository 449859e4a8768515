// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What the Practice window advises about what it hears, beyond the pitch:
// that the microphone hears almost nothing (muted, or turned all the way
// down), so that "too quiet" is not mistaken for "not singing"; or that the
// program's own sound (the drone) drowns a voice that is there. Judged a
// tenth of a second at a time, over long enough that a breath or a pluck
// does not set it off. Standard C++ only.

namespace practice {

class ListeningAdvice
{
public:
    enum class Advice {
        None,
        TooQuiet,    // the microphone stays under what the pitch can be read from
        DroneLouder, // a voice is there, drowned by the program's own sound
    };

    // A tenth of a second of listening: the loudest mean square in it, and
    // whether a voice was drowned in most of it. Gives the advice now.
    Advice heard(double meanSquare, bool drowned);
    void reset() { *this = ListeningAdvice(); }

private:
    int m_quietTenths = 0;
    int m_drownedTenths = 0; // counts up while drowned, down while not
    Advice m_advice = Advice::None;
};

} // namespace practice
