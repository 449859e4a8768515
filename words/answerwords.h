// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace calc {
struct Description;
}

// The words on an answer: its tooltip shows them, a screen reader reads them
// as its description, Copy details copies them and `veltrane 3/2` prints
// them. A part for each thing they speak of.
struct AnswerWords {
    // What the words speak from besides the entry itself.
    struct Setting {
        double sa;        // Hz
        double reference; // A4 in Hz, at which Sa's note and the pitch's are named
        // The answer before this one, or none; the words say the step from it.
        const calc::Description *last = nullptr;
    };

    // The answer as the details give it: "701.96 cents"; empty without one.
    QString answer;
    // How the entry was read, where that differs from what was typed; and
    // where there is no answer, why.
    QString reading;
    // What the interval is: a just interval it equals, where it lies against
    // equal temperament, and the shruti it is.
    QString interval;
    // The pitch it reaches from Sa: "From Sa C♯3 (kali 1, 138.59 Hz): G♯3 +1.96
    // cents, 207.89 Hz".
    QString pitch;
    // The step from the answer before: "From the last answer, 4/3 (Ma):
    // +203.91 cents, 9/8 (major whole tone)".
    QString fromLast;
    // Its exact ratio, the simple ratios near it, and its steps in other
    // equal divisions of the octave.
    QString ratios;
    // What Play does with it, or why it did not sound: the player's words,
    // which the window puts in.
    QString sound;
    // The answer is not that of the text as typed: the reading passed
    // something over, and the words open with how it was read.
    bool misread = false;

    // Every part but the sound.
    static AnswerWords of(const calc::Description &description, const Setting &setting);
    // The parts that have words, one line under the other: the tooltip's.
    QString text() const;
    // What the interval is, for the user's notes: the answer, then every
    // part but what Play does.
    QString details() const;
};
