// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "words/answerwords.h"

#include "calc/description.h"
#include "calc/insight.h"
#include "calc/intervalbetween.h"
#include "sa/pitch.h"
#include "words/shrutiwords.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("AnswerWords", text); }

// An offset in cents as the answer's other words give it: "+13.69", "-7.82".
QString signedCents(double cents)
{
    const QString text = QString::fromStdString(calc::formatCents(cents));
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}

// A number of 20 digits is one no one reads, and 64-bit ratios reach them
// (1e19 is 10000000000000000000/1): such a ratio is given by its primes.
bool readable(std::uint64_t numerator, std::uint64_t denominator)
{
    constexpr std::uint64_t kTwentyDigits = 10'000'000'000'000'000'000ULL;
    return numerator < kTwentyDigits && denominator < kTwentyDigits;
}

QString ratioText(std::uint64_t numerator, std::uint64_t denominator)
{
    return QString::number(numerator) + QLatin1Char('/') + QString::number(denominator);
}

QString superscript(int exponent)
{
    static const QString kDigits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text;
    for (const QChar c : QString::number(exponent))
        text += c == QLatin1Char('-') ? QStringLiteral("⁻") : kDigits.at(c.digitValue());
    return text;
}

// How an entry was read, for the words: a long chain is cut, as the start
// says enough of it.
QString readAsText(const calc::Reading &reading)
{
    constexpr qsizetype kLongest = 40;
    QString readAs = QString::fromStdString(reading.readAs);
    if (readAs.size() > kLongest)
        readAs = readAs.left(kLongest) + QStringLiteral("…");
    return readAs;
}

// Where nothing at all was read, there is nothing to say it was read as:
// only why there is no answer.
bool readDifferently(const calc::Reading &reading)
{
    return !reading.skips.empty() && !reading.nothingRead;
}

QString readingLine(const calc::Reading &reading)
{
    if (!readDifferently(reading))
        return {};
    QString line = tr("Read as %1").arg(readAsText(reading));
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
    return {};
}

// "Exact ratio 81/80 = 2⁻⁴·3⁴·5⁻¹ (5-limit), 21.506 cents"; a ratio of
// very large numbers may come without its primes, and one of numbers too
// long to read with its primes alone ("Exact ratio 2¹⁹·5¹⁹ (5-limit)"), or
// not at all.
QString exactLine(const calc::ExactRatio &exact)
{
    const bool readableRatio = readable(exact.numerator, exact.denominator);
    if (!readableRatio && !(exact.factored && !exact.factors.empty()))
        return {};
    QString line =
        tr("Exact ratio %1")
            .arg(readableRatio ? ratioText(exact.numerator, exact.denominator) : QString());
    if (!exact.factored) {
        line += tr(" (primes too large to find at once)");
    } else if (!exact.factors.empty()) {
        QStringList powers;
        for (const calc::PrimePower &power : exact.factors) {
            powers.append(QString::number(power.prime) +
                          (power.exponent == 1 ? QString() : superscript(power.exponent)));
        }
        line += (readableRatio ? QStringLiteral(" = ") : QString()) +
                powers.join(QStringLiteral("·")) + tr(" (%1-limit)").arg(exact.primeLimit);
    }
    return line + tr(", %1 cents").arg(QString::number(exact.cents, 'f', 3));
}

// "Near 5/4 (+13.69), 14/11 (-17.51), 81/64 (-7.82)", leaving out the exact
// ratio itself, which its own line names; none where that is simple already.
QString nearLine(const calc::Description &description)
{
    if (!description.saysNear())
        return {};
    QStringList near;
    for (const calc::NearRatio &ratio : description.near) {
        if (description.exact && ratio.numerator == description.exact->numerator &&
            ratio.denominator == description.exact->denominator)
            continue;
        near.append(QStringLiteral("%1 (%2)").arg(ratioText(ratio.numerator, ratio.denominator),
                                                  signedCents(ratio.offset)));
    }
    return near.isEmpty() ? QString() : tr("Near %1").arg(near.join(QStringLiteral(", ")));
}

// "11 of 19 equal steps (+7.22), 13 of 22 equal steps (-7.14)," two to a
// line: short lines, which a tooltip need not wrap. "Equal steps" says that
// 22 here is not the 22 shrutis.
QString stepsLines(const std::vector<calc::EqualStep> &steps)
{
    QStringList lines;
    QStringList line;
    for (const calc::EqualStep &step : steps) {
        line.append(tr("%1 of %2 equal steps (%3)")
                        .arg(step.step)
                        .arg(step.divisions)
                        .arg(signedCents(step.offset)));
        if (line.size() == 2) {
            lines.append(line.join(QStringLiteral(", ")));
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines.append(line.join(QStringLiteral(", ")));
    return lines.join(QStringLiteral(",\n"));
}

// "+0.00 cents from shruti 14 of 22: Pa, 3/2".
QString shrutiLine(const std::optional<calc::ShrutiMatch> &match)
{
    if (!match)
        return {};
    return tr("%1 cents from %2").arg(signedCents(match->offset), shrutiName(match->shruti));
}

// The pitches a musician hears, and tunes by.
constexpr double kLowestHeard = 20.0;
constexpr double kHighestHeard = 20000.0;

// "From Sa C♯3 (kali 1, 138.59 Hz): G♯3 +1.96 cents, 207.89 Hz"; a pitch out of
// hearing is said to be, not given in a number of forty digits.
QString pitchLine(double cents, const AnswerWords::Setting &setting)
{
    const double frequency = sa::pitchOf(setting.sa, setting.reference) * std::exp2(cents / 1200.0);
    const QString sa = QString::fromStdString(sa::describe(setting.sa, setting.reference));
    if (!(frequency >= kLowestHeard))
        return tr("From Sa %1: below 20 Hz, beyond hearing").arg(sa);
    if (!(frequency <= kHighestHeard))
        return tr("From Sa %1: above 20 kHz, beyond hearing").arg(sa);
    const std::optional<sa::NearestNote> note = sa::nearestNote(frequency, setting.reference);
    if (!note)
        return {};
    return tr("From Sa %1: %2, %3 Hz")
        .arg(sa, QString::fromStdString(note->nameWithOffset(2)),
             QString::number(frequency, 'f', 2));
}

// "From the last answer, 4/3 (Ma): +203.91 cents, 9/8 (major whole tone)".
QString fromLastLine(const calc::Description &last, const calc::Description &description)
{
    const std::optional<calc::IntervalBetween> between = calc::intervalBetween(last, description);
    if (!between)
        return {};
    const QString lastAnswer = QStringLiteral("%1 (%2)").arg(
        readAsText(last.reading),
        QString::fromStdString(calc::swaraName(calc::nearestStep(last.answer->cents))));
    QString line =
        tr("From the last answer, %1: %2 cents").arg(lastAnswer, signedCents(between->cents));
    const QString name = QString::fromStdString(between->name);
    if (between->saysExact() && readable(between->exact->numerator, between->exact->denominator)) {
        line += QStringLiteral(", ") +
                ratioText(between->exact->numerator, between->exact->denominator);
        if (!name.isEmpty())
            line += QStringLiteral(" (%1)").arg(name);
    } else if (!name.isEmpty()) {
        line += QStringLiteral(", ") + name;
    }
    return line;
}

QString joinLines(const QStringList &parts)
{
    QStringList lines;
    for (const QString &part : parts)
        if (!part.isEmpty())
            lines.append(part);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

AnswerWords AnswerWords::of(const calc::Description &description, const Setting &setting)
{
    AnswerWords words;
    const QString reading = readingLine(description.reading);
    if (!description.answer) {
        words.reading = joinLines({reading, whyNoAnswer(description.whyNoAnswer)});
        return words;
    }
    const calc::Answer &answer = *description.answer;
    words.answer = tr("%1 cents").arg(QString::fromStdString(answer.text));
    words.reading = reading;
    words.misread = !reading.isEmpty();
    words.interval =
        joinLines({QString::fromStdString(calc::intervalInsight(answer.cents, answer.ratio)),
                   shrutiLine(description.shruti)});
    words.pitch = pitchLine(description.cents(), setting);
    if (setting.last != nullptr)
        words.fromLast = fromLastLine(*setting.last, description);
    words.ratios = joinLines({description.saysExact() ? exactLine(*description.exact) : QString(),
                              nearLine(description), stepsLines(description.steps)});
    return words;
}

QString AnswerWords::text() const
{
    return joinLines({reading, interval, pitch, fromLast, ratios, sound});
}

QString AnswerWords::details() const
{
    return joinLines({answer, reading, interval, pitch, fromLast, ratios});
}
