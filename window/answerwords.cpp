// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/answerwords.h"

#include "calc/cents.h"
#include "calc/insight.h"
#include "window/intervalplayer.h"

#include <QStringList>

AnswerWords AnswerWords::of(const calc::Answer &answer)
{
    return {QString::fromStdString(calc::intervalInsight(answer.cents, answer.ratio)),
            IntervalPlayer::description(answer)};
}

QString AnswerWords::text() const
{
    QStringList lines;
    for (const QString &part : {interval, sound})
        if (!part.isEmpty())
            lines.append(part);
    return lines.join(QLatin1Char('\n'));
}
