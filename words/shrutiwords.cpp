// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "words/shrutiwords.h"

#include "calc/swaras.h"

#include <QCoreApplication>

#include <cmath>
#include <numeric>

namespace {

// Every string in this file is translated under the one "ShrutiWords" context.
QString tr(const char *text) { return QCoreApplication::translate("ShrutiWords", text); }

QString ratioText(std::uint64_t numerator, std::uint64_t denominator)
{
    return QString::number(numerator) + QLatin1Char('/') + QString::number(denominator);
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The swara whose shrutis these are.
const calc::Swara *swaraOf(const calc::Shruti &shruti)
{
    // A swara matches by name alone. If none matches, nullptr is returned and shrutiName gives
    // only the number and ratio.
    for (const calc::Swara &swara : calc::kSwaras) {
        if (swara.name == shruti.swara)
            return &swara;
    }
    return nullptr;
}

} // namespace

QString shrutiName(const calc::Shruti &shruti)
{
    const QString number = tr("shruti %1 of 22").arg(shruti.number);
    const QString ratio = ratioText(shruti.numerator, shruti.denominator);
    const calc::Swara *swara = swaraOf(shruti);
    if (swara == nullptr)
        return QStringLiteral("%1: %2").arg(number, ratio);
    const QString name = fromView(swara->name);
    // The comma between the shruti and its swara, in lowest terms.
    std::uint64_t upper = std::uint64_t{shruti.numerator} * swara->denominator;
    // Cross-multiplying gives the shruti's ratio divided by the swara's ratio as upper/lower,
    // widened to 64 bits before the product. For example, 27/20 against Ma's 4/3 gives 81/80.
    std::uint64_t lower = std::uint64_t{shruti.denominator} * swara->numerator;
    if (upper == lower)
        return QStringLiteral("%1: %2, %3").arg(number, name, ratio);
    const bool raised = upper > lower;
    // The comma is always written greater than 1, and "raised" or "lowered" carries its direction.
    if (!raised)
        std::swap(upper, lower);
    const std::uint64_t common = std::gcd(upper, lower);
    const QString comma = ratioText(upper / common, lower / common);
    return QStringLiteral("%1: %2, %3")
        .arg(number, ratio,
             (raised ? tr("%1 raised by a comma, %2") : tr("%1 lowered by a comma, %2"))
                 .arg(name, comma));
}

std::optional<ShrutiPlace> shrutiPlace(double cents)
{
    if (!std::isfinite(cents))
        return std::nullopt;
    double inOctave = std::fmod(cents, 1200.0);
    // fmod keeps the sign of cents, so -100 becomes 1100.
    if (inOctave < 0.0)
        inOctave += 1200.0;
    // Sa of the octave above closes the last gap, from Ni's higher shruti.
    constexpr calc::Shruti kSaAbove{1, 2, 1, "Sa", ""};
    // The nearest starts as the first shruti with the whole inOctave as its offset, so any closer
    // shruti replaces it. The below and above fields start as the last shruti and Sa above.
    ShrutiPlace place{calc::kShrutis.front(), inOctave, calc::kShrutis.back(), kSaAbove};
    for (const calc::Shruti &shruti : calc::kShrutis) {
        const double offset = inOctave - shruti.cents();
        if (std::fabs(offset) < std::fabs(place.offset))
            place = {shruti, offset, place.below, place.above};
        // The below field ends as the last shruti in table order that lies at or under the pitch.
        if (offset >= 0.0)
            place.below = shruti;
    }
    for (auto it = calc::kShrutis.rbegin(); it != calc::kShrutis.rend(); ++it) {
        // Walking backwards leaves above as the first shruti in table order strictly over the
        // pitch. If there is none, it stays Sa above.
        if (it->cents() > inOctave)
            place.above = *it;
    }
    // Sa at 1200 also competes as nearest. For example, 1190 becomes the first shruti with an
    // offset of -10.
    if (std::fabs(inOctave - 1200.0) < std::fabs(place.offset)) {
        place.nearest = calc::kShrutis.front();
        place.offset = inOctave - 1200.0;
    }
    return place;
}

QString shrutiBetween(const ShrutiPlace &place)
{
    return tr("between shruti %1 (%2) and %3 (%4)")
        .arg(place.below.number)
        .arg(ratioText(place.below.numerator, place.below.denominator))
        .arg(place.above.number)
        .arg(ratioText(place.above.numerator, place.above.denominator));
}
