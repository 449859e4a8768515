// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace calc {
struct Description;
}

// The words on the answer on display, which its tooltip shows and a screen
// reader reads as its description: a part for each thing they speak of.
struct AnswerWords {
    // How the entry was read, where that differs from what was typed; and
    // where there is no answer, why.
    QString reading;
    // What the interval is: a just interval it equals, and where it lies
    // against equal temperament.
    QString interval;
    // Its exact ratio, the simple ratios near it, and its steps in other
    // equal divisions of the octave.
    QString ratios;
    // What Play does with it, or why it did not sound: the player's words,
    // which the window puts in.
    QString sound;

    // Every part but the sound.
    static AnswerWords of(const calc::Description &description);
    // The parts that have words, one line under the other.
    QString text() const;
};
