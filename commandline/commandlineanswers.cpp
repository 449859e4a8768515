// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/commandlineanswers.h"

#include "calc/description.h"
#include "words/answerwords.h"
#include "words/entrytext.h"

#include <optional>

CommandLineAnswers CommandLineAnswers::of(const QStringList &ratios, double sa, double reference)
{
    CommandLineAnswers answers;
    // The latest ratio that had an answer; an unanswered ratio leaves it as it is, so in "3/2 x
    // 4/3" the step for 4/3 is taken from 3/2.
    std::optional<calc::Description> last;
    QStringList blocks;
    for (const QString &ratio : ratios) {
        calc::Description description = calc::describeEntry(calcText(ratio));
        const AnswerWords words =
            AnswerWords::of(description, {sa, reference, last ? &*last : nullptr});
        blocks.append(ratio + QStringLiteral(": ") + words.details() + QLatin1Char('\n'));
        // The description becomes `last` only after its words are built, so each ratio's words see
        // the one before it.
        if (description.answer)
            last = std::move(description);
        else
            answers.allAnswered = false;
    }
    // Each block already ends in a newline, so joining with another leaves an empty line between
    // blocks.
    answers.text = blocks.join(QLatin1Char('\n'));
    return answers;
}
