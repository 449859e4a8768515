// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/answerwords.h"

#include "calc/description.h"
#include "calc/insight.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Looks strings up under the AnswerWords context, the same context the class's own tr() would use,
// though these helpers are free functions.
QString tr(const char *text) { return QCoreApplication::translate("AnswerWords", text); }

// An offset in cents as the answer's other words give it: "+13.69", "-7.82".
QString signedCents(double cents)
{
    // calc::formatCents puts a minus on negative offsets but nothing on positive ones, so a plus
    // is added here: 13.69 gives "+13.69" and -7.82 stays "-7.82".
    const QString text = QString::fromStdString(calc::formatCents(cents));
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}

QString ratioText(std::uint64_t numerator, std::uint64_t denominator)
{
    return QString::number(numerator) + QLatin1Char('/') + QString::number(denominator);
}

QString superscript(int exponent)
{
    static const QString kDigits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text;
    // Goes through the decimal text of the exponent one character at a time, mapping '-' to the
    // superscript minus and each digit to its place in kDigits: -4 gives "⁻⁴".
    for (const QChar c : QString::number(exponent))
        text += c == QLatin1Char('-') ? QStringLiteral("⁻") : kDigits.at(c.digitValue());
    return text;
}

QString readingLine(const calc::Reading &reading)
{
    // Nothing skipped means the text was read as typed: the empty line is then dropped by
    // joinLines.
    if (reading.skips.empty())
        return {};
    // A long chain is cut: the start says enough of how it was read.
    constexpr qsizetype kLongest = 40;
    QString readAs = QString::fromStdString(reading.readAs);
    if (readAs.size() > kLongest)
        readAs = readAs.left(kLongest) + QStringLiteral("…");
    QString line = tr("Read as %1").arg(readAs);
    // Only a skipped division by zero is named; other kinds of skip show only in the read-as text.
    const bool divisionByZero =
        std::any_of(reading.skips.begin(), reading.skips.end(), [](const calc::Skip &skip) {
            return skip.kind == calc::Skip::Kind::DivisionByZero;
        });
    if (divisionByZero)
        line += tr(", skipping a division by 0");
    return line;
}

QString whyNoAnswer(calc::NoAnswer why)
{
    switch (why) {
    // None has no words of its own, so it falls through to the empty string.
    case calc::NoAnswer::None:
        break;
    case calc::NoAnswer::Empty:
        return tr("Type a ratio such as 3/2, then Enter");
    case calc::NoAnswer::NoNumber:
        return tr("No answer: the entry does not begin with a number");
    case calc::NoAnswer::Zero:
        return tr("No answer: a ratio of 0 is no interval");
    case calc::NoAnswer::Negative:
        return tr("No answer: a ratio below 0 is no interval");
    case calc::NoAnswer::OutOfRange:
        return tr("No answer: the ratio is beyond the range of 32-bit numbers");
    }
    // Reached for None, and for any value the switch does not name.
    return {};
}

// "Exact ratio 81/80 = 2⁻⁴·3⁴·5⁻¹ (5-limit), 21.506 cents"; a ratio of
// very large numbers may come without its primes.
QString exactLine(const calc::ExactRatio &exact)
{
    QString line = tr("Exact ratio %1").arg(ratioText(exact.numerator, exact.denominator));
    // An unfactored ratio gets the note but no primes. A factored ratio with no prime powers, such
    // as 1/1, gets neither the "=" part nor a limit.
    if (!exact.factored) {
        line += tr(" (primes too large to find at once)");
    } else if (!exact.factors.empty()) {
        QStringList powers;
        for (const calc::PrimePower &power : exact.factors) {
            powers.append(QString::number(power.prime) +
                          (power.exponent == 1 ? QString() : superscript(power.exponent)));
        }
        line += QStringLiteral(" = ") + powers.join(QStringLiteral("·")) +
                tr(" (%1-limit)").arg(exact.primeLimit);
    }
    // The cents always close the line, at three decimals, whether or not the primes were given.
    return line + tr(", %1 cents").arg(QString::number(exact.cents, 'f', 3));
}

// "Near 5/4 (+13.69), 14/11 (-17.51), 81/64 (-7.82)", leaving out the exact
// ratio itself, which its own line names.
QString nearLine(const calc::Description &description)
{
    QStringList near;
    for (const calc::NearRatio &ratio : description.near) {
        // The exact ratio is left out only when both its numerator and its denominator match.
        if (description.exact && ratio.numerator == description.exact->numerator &&
            ratio.denominator == description.exact->denominator)
            continue;
        near.append(QStringLiteral("%1 (%2)").arg(ratioText(ratio.numerator, ratio.denominator),
                                                  signedCents(ratio.offset)));
    }
    return near.isEmpty() ? QString() : tr("Near %1").arg(near.join(QStringLiteral(", ")));
}

// "Steps in equal divisions of the octave:", then "11 of 19 (+7.22), ...",
// three to a line: short lines, which a tooltip need not wrap.
QString stepsLines(const std::vector<calc::EqualStep> &steps)
{
    QStringList lines;
    QStringList line;
    for (const calc::EqualStep &step : steps) {
        line.append(
            tr("%1 of %2 (%3)").arg(step.step).arg(step.divisions).arg(signedCents(step.offset)));
        // Each third step closes a line, so seven steps give lines of three, three and one.
        if (line.size() == 3) {
            lines.append(line.join(QStringLiteral(", ")));
            line.clear();
        }
    }
    // The leftover steps, fewer than three, make the last line.
    if (!line.isEmpty())
        lines.append(line.join(QStringLiteral(", ")));
    if (lines.isEmpty())
        return {};
    // Lines are joined with a comma before each break, so the steps read as one list across the
    // lines.
    return tr("Steps in equal divisions of the octave:\n%1").arg(lines.join(QStringLiteral(",\n")));
}

QString joinLines(const QStringList &parts)
{
    QStringList lines;
    // Empty parts are dropped, so a missing part leaves no blank line.
    for (const QString &part : parts)
        if (!part.isEmpty())
            lines.append(part);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

AnswerWords AnswerWords::of(const calc::Description &description)
{
    AnswerWords words;
    const QString reading = readingLine(description.reading);
    // Without an answer, only the reading part has words: the reason follows any read-as line, and
    // interval and ratios stay empty.
    if (!description.answer) {
        words.reading = joinLines({reading, whyNoAnswer(description.whyNoAnswer)});
        return words;
    }
    const calc::Answer &answer = *description.answer;
    words.reading = reading;
    words.interval = QString::fromStdString(calc::intervalInsight(answer.cents, answer.ratio));
    // The exact line comes first when there is one; any of the three may be empty and is then
    // skipped.
    words.ratios = joinLines({description.exact ? exactLine(*description.exact) : QString(),
                              nearLine(description), stepsLines(description.steps)});
    return words;
}

// The sound comes last. of() leaves it empty, so until it is set the text has at most three lines.
QString AnswerWords::text() const { return joinLines({reading, interval, ratios, sound}); }
