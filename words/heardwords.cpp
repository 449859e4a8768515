// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "words/heardwords.h"

#include "raga/swaraset.h"
#include "words/shrutiwords.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("HeardWords", text); }

// Beyond this many cents from Sa (about 830 000 octaves) a figure would be a
// number no one can read; nothing heard lies there.
constexpr double kFarthest = 1e9;
// The shruti heard is named within this many cents of it: about half the
// narrowest gap between two shrutis (22.6 cents), and as near as a singer
// holds a note.
constexpr double kShrutiNear = 12.0;
// Within a semitone of the target, its offset guides; farther, the swaras.
constexpr double kSemitone = 100.0;

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double swaraCents(const calc::Swara &swara, SwaraMeasure measure)
{
    return measure == SwaraMeasure::Just ? swara.cents() : swara.equalCents();
}

// What a swara's offset is measured from: "4/3", "equal temperament".
QString measuredFrom(const calc::Swara &swara, SwaraMeasure measure)
{
    if (measure == SwaraMeasure::EqualTemperament)
        return tr("equal temperament");
    return QStringLiteral("%1/%2").arg(swara.numerator).arg(swara.denominator);
}

// Beyond the saptaks that have names, the octaves are counted.
QString octavesAway(int octave)
{
    if (std::abs(octave) <= 2)
        return {};
    return (octave > 0 ? tr(", %1 octaves up") : tr(", %1 octaves down")).arg(std::abs(octave));
}

// A target in the octave nearest a pitch: how far the pitch lies from it,
// and how many octaves above the target it was sung.
struct Apart {
    double offset; // within half an octave either way
    int octaves;
};
Apart apart(double centsFromSa, double targetCents)
{
    const double cents = centsFromSa - targetCents;
    const double octaves = std::round(cents / 1200.0);
    return {cents - 1200.0 * octaves, static_cast<int>(octaves)};
}

// Where a set leaves out a swara's letter altogether (Ma in Bhupali, komal,
// shuddha and tivra alike), a note nearest it is no note of the set: a
// line a semitone off is not what the musician was aiming at.
bool leavesOut(const QList<PracticeTarget> &targets, const calc::Swara &swara)
{
    return std::none_of(targets.begin(), targets.end(), [&swara](const PracticeTarget &target) {
        return target.step &&
               calc::kSwaras.at(static_cast<std::size_t>(*target.step)).letter == swara.letter;
    });
}

QString octaveWords(int octaves)
{
    const int away = std::abs(octaves);
    if (away == 0)
        return {};
    if (away == 1)
        return octaves > 0 ? tr(", an octave above") : tr(", an octave below");
    return (octaves > 0 ? tr(", %1 octaves above") : tr(", %1 octaves below")).arg(away);
}

} // namespace

std::optional<PracticeTarget> nearestTarget(double centsFromSa,
                                            const QList<PracticeTarget> &targets)
{
    std::optional<PracticeTarget> nearest;
    double nearestOffset = 0.0;
    for (const PracticeTarget &target : targets) {
        const double offset = std::fabs(apart(centsFromSa, target.cents).offset);
        if (!nearest || offset < nearestOffset) {
            nearest = target;
            nearestOffset = offset;
        }
    }
    return nearest;
}

QList<PracticeTarget> practiceTargets(const raga::SwaraSet &set)
{
    QList<PracticeTarget> targets;
    const QString name = fromView(set.name);
    for (const raga::TunedSwara &swara : set.swaras) {
        if (swara.step < 0 || swara.step > 11)
            continue;
        targets.append({swara.cents,
                        QStringLiteral("%1/%2").arg(swara.numerator).arg(swara.denominator), name,
                        swara.step});
    }
    return targets;
}

QList<PracticeTarget> targetLines(const QList<PracticeTarget> &targets, double low, double high)
{
    QList<PracticeTarget> lines;
    const auto near = [](double cents) { return std::fabs(cents) < kFarthest; };
    const bool drawn = near(low) && near(high) && high - low < 12000.0;
    for (const PracticeTarget &target : targets) {
        if (!target.step) {
            lines.append(target);
            continue;
        }
        if (!drawn || !near(target.cents))
            continue;
        for (int octave = static_cast<int>(std::ceil((low - target.cents) / 1200.0 - 1e-9));
             target.cents + 1200.0 * octave <= high + 1e-9; ++octave) {
            PracticeTarget line = target;
            line.cents += 1200.0 * octave;
            lines.append(line);
        }
    }
    // Where labels crowd, those first come first: a swara at a shruti other
    // than the one it is named by (Bhairav's komal Re at 256/243) says what
    // the swaras' labels up the side cannot.
    std::stable_partition(lines.begin(), lines.end(), [](const PracticeTarget &line) {
        if (!line.step)
            return false;
        const calc::Swara &swara = calc::kSwaras.at(static_cast<std::size_t>(*line.step));
        return line.name != QStringLiteral("%1/%2").arg(swara.numerator).arg(swara.denominator);
    });
    return lines;
}

QString signedTenths(double cents)
{
    if (!std::isfinite(cents) || std::fabs(cents) >= kFarthest)
        return {};
    const QString digits = QString::number(std::fabs(cents), 'f', 1);
    // A value that rounds to zero is +0.0, never a negative zero.
    if (cents < 0.0 && digits != QLatin1String("0.0"))
        return QChar(0x2212) + digits;
    return QLatin1Char('+') + digits;
}

std::optional<SwaraPlace> nearestSwara(double centsFromSa, SwaraMeasure measure)
{
    if (!std::isfinite(centsFromSa) || std::fabs(centsFromSa) >= kFarthest)
        return std::nullopt;
    const double octave = std::floor(centsFromSa / 1200.0);
    const double inOctave = centsFromSa - 1200.0 * octave;
    SwaraPlace place{calc::kSwaras.front(), static_cast<int>(octave), inOctave};
    for (const calc::Swara &swara : calc::kSwaras) {
        const double offset = inOctave - swaraCents(swara, measure);
        if (std::fabs(offset) < std::fabs(place.offset))
            place = {swara, place.octave, offset};
    }
    // Just below an octave's top is Sa of the next.
    if (std::fabs(inOctave - 1200.0) < std::fabs(place.offset))
        place = {calc::kSwaras.front(), static_cast<int>(octave) + 1, inOctave - 1200.0};
    return place;
}

QString swaraName(const calc::Swara &swara, int octave)
{
    QString saptak;
    switch (octave) {
    case -2:
        saptak = tr("Ati-mandra %1");
        break;
    case -1:
        saptak = tr("Mandra %1");
        break;
    case 1:
        saptak = tr("Tar %1");
        break;
    case 2:
        saptak = tr("Ati-tar %1");
        break;
    default:
        saptak = QStringLiteral("%1");
        break;
    }
    return saptak.arg(fromView(swara.name)) + octavesAway(octave);
}

QString swaraWords(double centsFromSa, SwaraMeasure measure)
{
    const std::optional<SwaraPlace> place = nearestSwara(centsFromSa, measure);
    if (!place)
        return {};
    // Octaves counted come last, after what the offset is measured from.
    const int octave = place->octave;
    return tr("%1 %2 from %3")
               .arg(swaraName(place->swara, std::abs(octave) <= 2 ? octave : 0),
                    signedTenths(place->offset), measuredFrom(place->swara, measure)) +
           octavesAway(octave);
}

QString heardShrutiWords(double centsFromSa)
{
    if (!std::isfinite(centsFromSa) || std::fabs(centsFromSa) >= kFarthest)
        return {};
    const std::optional<ShrutiPlace> place = shrutiPlace(centsFromSa);
    if (!place)
        return {};
    if (std::fabs(place->offset) > kShrutiNear)
        return shrutiBetween(*place);
    return tr("%1 from %2").arg(signedTenths(place->offset), shrutiName(place->nearest));
}

QString fromTargetWords(double centsFromSa, const QList<PracticeTarget> &targets,
                        SwaraMeasure measure)
{
    const std::optional<PracticeTarget> target = nearestTarget(centsFromSa, targets);
    if (!target || signedTenths(centsFromSa).isEmpty())
        return {};
    const std::optional<SwaraPlace> sung = nearestSwara(centsFromSa, measure);
    if (!target->set.isEmpty() && sung && leavesOut(targets, sung->swara))
        return tr("%1 is varjit in %2").arg(fromView(sung->swara.letter), target->set);
    const Apart from = apart(centsFromSa, target->cents);
    std::optional<SwaraPlace> aim;
    QString offsetWords;
    if (target->step) {
        // A set's swara, in the saptak sung; octaves counted come last.
        aim = SwaraPlace{calc::kSwaras.at(static_cast<std::size_t>(*target->step)), from.octaves,
                         from.offset};
        offsetWords =
            tr("%1 %2 cents from %3")
                .arg(swaraName(aim->swara, std::abs(from.octaves) <= 2 ? from.octaves : 0),
                     signedTenths(from.offset), target->name) +
            octavesAway(from.octaves);
    } else {
        aim = nearestSwara(target->cents, measure);
        offsetWords = tr("%1 cents from %2").arg(signedTenths(from.offset), target->name) +
                      octaveWords(from.octaves);
    }
    if (std::fabs(from.offset) <= kSemitone)
        return offsetWords;
    // Far from the target yet at its swara (a target on the edge of one):
    // the offset says more.
    if (!sung || !aim || (sung->swara.step == aim->swara.step && sung->octave == aim->octave))
        return offsetWords;
    return tr("singing %1, aiming at %2")
        .arg(swaraName(sung->swara, sung->octave), swaraName(aim->swara, aim->octave));
}

QString targetWords(const QList<PracticeTarget> &targets)
{
    if (targets.isEmpty())
        return tr("No target: type an interval in the main window and press Enter");
    if (!targets.front().set.isEmpty()) {
        QList<int> steps;
        for (const PracticeTarget &target : targets) {
            if (target.step && !steps.contains(*target.step))
                steps.append(*target.step);
        }
        // A set of shrutis, several to a swara, says what it is by its name.
        if (steps.size() < targets.size())
            return tr("Target: %1").arg(targets.front().set);
        return tr("Target: %1, %2 swaras").arg(targets.front().set).arg(targets.size());
    }
    if (targets.size() == 1) {
        const QString cents =
            QString::number(targets.front().cents, 'f', 2).replace(QLatin1Char('-'), QChar(0x2212));
        return tr("Target: %1, %2 cents").arg(targets.front().name, cents);
    }
    QStringList names;
    for (const PracticeTarget &target : targets)
        names.append(target.name);
    return tr("Targets: %1").arg(names.join(QStringLiteral(", ")));
}

QString hertzWords(double frequency)
{
    if (!std::isfinite(frequency) || frequency <= 0.0 || frequency >= 1e9)
        return {};
    return tr("%1 Hz").arg(QString::number(frequency, 'f', 2));
}

HeardWords HeardWords::of(double frequency, double sa, SwaraMeasure measure,
                          const QList<PracticeTarget> &targets)
{
    const double cents = 1200.0 * std::log2(frequency / sa);
    if (signedTenths(cents).isEmpty())
        return {};
    return {tr("%1 cents").arg(signedTenths(cents)), swaraWords(cents, measure),
            heardShrutiWords(cents), hertzWords(frequency),
            fromTargetWords(cents, targets, measure)};
}

std::vector<SwaraLine> swaraLines(double low, double high, SwaraMeasure measure)
{
    std::vector<SwaraLine> lines;
    if (!(std::isfinite(low) && std::isfinite(high) && high - low < 12000.0))
        return lines;
    for (int octave = static_cast<int>(std::floor(low / 1200.0));
         octave <= static_cast<int>(std::ceil(high / 1200.0)); ++octave) {
        for (const calc::Swara &swara : calc::kSwaras) {
            const double cents = 1200.0 * octave + swaraCents(swara, measure);
            if (cents < low - 1e-9 || cents > high + 1e-9)
                continue;
            QString label = fromView(swara.letter);
            // One mark a saptak: Sa'' two above, Pa,, two below.
            label += QString(std::abs(octave), octave > 0 ? QLatin1Char('\'') : QLatin1Char(','));
            lines.push_back({cents, swara, octave, label});
        }
    }
    return lines;
}
