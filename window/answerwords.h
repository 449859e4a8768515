// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace calc {
struct Answer;
}

// The words on the answer on display, which its tooltip shows and a screen
// reader reads as its description: a part for each thing they speak of.
struct AnswerWords {
    // What the interval is: a just interval it equals, and where it lies
    // against equal temperament.
    QString interval;
    // What Play does with it, or why it did not sound.
    QString sound;

    static AnswerWords of(const calc::Answer &answer);
    // The parts that have words, one line under the other.
    QString text() const;
};
