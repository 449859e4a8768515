// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Answers given on the command line, `veltrane 3/2 4/3`, as the window would
// give them: for each ratio the answer and the same words as its tooltip but
// for what Play does, from the user's Sa, each answer after the first with
// the step from the one before. Needs no display.
struct CommandLineAnswers {
    // A block for each ratio, "3/2: 701.96 cents" then its words, with an
    // empty line between blocks.
    QString text;
    // Whether every ratio had an answer.
    bool allAnswered = true;

    static CommandLineAnswers of(const QStringList &ratios, double sa, double reference);
};
