// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What a readout shows of the tracker's readings, as they come: the note
// held (its steady value), or nothing; while the pitch moves, the pitch as
// it is now, said to be moving. A consonant or a breath between notes
// does not blank it: the last note stands for a moment of sound after the
// last pitched reading. The moment is counted in sound heard, not on a
// clock, so that sound that comes late and in bursts on a busy machine does
// not blank a note held. The Practice window shows it, and the command line
// prints it for a recording.
//
// Reading times are seconds of sound, each later than the last; times that
// start again from 0 (a tracker reset after sound lost on the way) are
// taken as going on from the last.

#include "pitch/tracker.h"

#include <optional>

namespace pitch {

class Readout
{
public:
    // How long a note stands after its last pitched reading, in seconds of
    // sound.
    static constexpr double kHoldSeconds = 0.15;

    void add(const Reading &reading);
    // Forgets what was heard: the next pitched reading starts afresh.
    void clear();

    // The note shown: its frequency in Hz, or none.
    std::optional<double> note() const;
    // Whether the pitch shown is moving (a meend, a taan): the pitch as it
    // is now, not a note held.
    bool moving() const { return note() && m_moving; }
    // Seconds of sound taken since the last clear(), never going back.
    double soundTime() const { return m_soundTime; }

private:
    double m_soundTime = 0.0;
    double m_offset = 0.0;    // added to the readings' own times
    double m_lastTime = -1.0; // the last reading's own time
    std::optional<double> m_pitchedAt;
    double m_pitched = 0.0;
    bool m_moving = false;
};

} // namespace pitch
