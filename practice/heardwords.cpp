// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/heardwords.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace practice {

namespace {

// The true minus sign (U+2212) that signedTenths puts in front of negative cents, in place of an
// ASCII hyphen.
constexpr std::string_view kMinus = "\u2212";

// Formats with std::to_chars in fixed notation. It gives an empty string if the text does not fit
// the 48-character buffer, so callers keep their values below 1e9.
std::string fixed(double value, int decimals)
{
    std::array<char, 48> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return {};
    return {buffer.data(), end};
}

// The named registers run from octave -2 to 2. Each name ends in a space so that it can sit in
// front of the swara. Octave 0 has no name, and any octave outside the range also gets an empty
// string.
std::string registerOf(int octave)
{
    switch (octave) {
    case -2:
        return "Ati-mandra ";
    case -1:
        return "Mandra ";
    case 0:
        return "";
    case 1:
        return "Tar ";
    case 2:
        return "Ati-tar ";
    default:
        return {};
    }
}

// Beyond the registers that have names, the octaves are counted.
std::string octavesAway(int octave)
{
    if (octave >= -2 && octave <= 2)
        return {};
    // For example, octave -3 gives ", 3 octaves down".
    return ", " + std::to_string(std::abs(octave)) + (octave > 0 ? " octaves up" : " octaves down");
}

std::string ratioOf(const calc::Shruti &shruti)
{
    return std::to_string(shruti.numerator) + '/' + std::to_string(shruti.denominator);
}

} // namespace

std::string signedTenths(double cents)
{
    // NaN, infinities and magnitudes of 1e9 or more give an empty string, so fixed() always gets a
    // value that fits.
    if (!std::isfinite(cents) || std::fabs(cents) >= 1e9)
        return {};
    // The absolute value is formatted first and the sign is added afterwards, so the rounded
    // digits decide the sign: -0.04 becomes "0.0", which is written "+0.0".
    const std::string digits = fixed(std::fabs(cents), 1);
    // A value that rounds to zero is +0.0, never a negative zero.
    if (cents < 0.0 && digits != "0.0")
        return std::string(kMinus) + digits;
    return '+' + digits;
}

ShrutiPlace nearestShruti(double centsFromSa)
{
    // This is Sa in octave 0 with no offset, and it is what a non-finite input returns.
    ShrutiPlace place{calc::kShrutis.front(), 0, 0.0};
    if (!std::isfinite(centsFromSa))
        return place;
    // std::floor sends negative cents to the octave below: -100 gives octave -1 and inOctave 1100.
    const double octave = std::floor(centsFromSa / 1200.0);
    const double inOctave = centsFromSa - 1200.0 * octave;
    double nearest = inOctave; // from Sa of this octave
    for (const calc::Shruti &shruti : calc::kShrutis) {
        // Only a strictly smaller distance replaces the current nearest, so on a tie the shruti
        // earlier in kShrutis is kept.
        if (std::fabs(inOctave - shruti.cents()) < std::fabs(nearest)) {
            nearest = inOctave - shruti.cents();
            place.shruti = shruti;
        }
    }
    place.octave = static_cast<int>(octave);
    // Just below an octave's top is Sa of the next.
    if (std::fabs(inOctave - 1200.0) < std::fabs(nearest)) {
        nearest = inOctave - 1200.0;
        place.shruti = calc::kShrutis.front();
        place.octave += 1;
    }
    place.offset = nearest;
    return place;
}

std::string swaraWords(const ShrutiPlace &place)
{
    // For example, octave 1, Pa, +1.2 gives "Tar Pa +1.2". Octave 3 gets no register name and
    // reads "Pa, 3 octaves up +1.2".
    return registerOf(place.octave) + std::string(place.shruti.swara) + octavesAway(place.octave) +
           ' ' + signedTenths(place.offset);
}

std::string shrutiWords(const ShrutiPlace &place)
{
    std::string words = "shruti " + std::to_string(place.shruti.number) + " of 22, ";
    // A shruti with an empty place gets no "the … swara" words.
    if (!place.shruti.place.empty())
        words +=
            "the " + std::string(place.shruti.place) + ' ' + std::string(place.shruti.swara) + ", ";
    return words + ratioOf(place.shruti);
}

FromTarget fromTarget(double centsFromSa, double targetCents)
{
    const double apart = centsFromSa - targetCents;
    // Rounding to the nearest octave keeps the offset within 600 cents either way. For example, a
    // pitch at 1586 with a target at 386 gives octaves 1 and offset 0. An exact 600 rounds away
    // from zero, giving octaves 1 and offset -600.
    const double octaves = std::round(apart / 1200.0);
    return {apart - 1200.0 * octaves, static_cast<int>(octaves)};
}

std::string fromTargetWords(const FromTarget &from, std::string_view targetName)
{
    std::string words = signedTenths(from.offset) + " cents from " + std::string(targetName);
    const int away = std::abs(from.octaves);
    if (away == 0)
        return words;
    const std::string direction = from.octaves > 0 ? " above" : " below";
    if (away == 1)
        return words + ", an octave" + direction;
    return words + ", " + std::to_string(away) + " octaves" + direction;
}

std::string hertzWords(double frequency)
{
    if (!std::isfinite(frequency) || frequency <= 0.0 || frequency >= 1e9)
        return {};
    return fixed(frequency, 2) + " Hz";
}

std::vector<SwaraLine> swaraLines(double low, double high)
{
    struct Swara {
        std::string_view name;
        double ratio;
    };
    static constexpr std::array<Swara, 7> kSwaras = {{{"Sa", 1.0},
                                                      {"Re", 9.0 / 8.0},
                                                      {"Ga", 5.0 / 4.0},
                                                      {"Ma", 4.0 / 3.0},
                                                      {"Pa", 3.0 / 2.0},
                                                      {"Dha", 5.0 / 3.0},
                                                      {"Ni", 15.0 / 8.0}}};
    std::vector<SwaraLine> lines;
    // This rejects non-finite bounds and spans of ten octaves or more, which keeps the loop short.
    // When high lies below low, every candidate line is filtered out.
    if (!(std::isfinite(low) && std::isfinite(high) && high - low < 12000.0))
        return lines;
    // floor and ceil widen the range to whole octaves. Candidates outside [low, high] are dropped
    // below.
    for (int octave = static_cast<int>(std::floor(low / 1200.0));
         octave <= static_cast<int>(std::ceil(high / 1200.0)); ++octave) {
        for (const Swara &swara : kSwaras) {
            const double cents = 1200.0 * octave + 1200.0 * std::log2(swara.ratio);
            // The 1e-9 tolerance keeps a line that falls exactly on low or high from being lost to
            // rounding in log2.
            if (cents < low - 1e-9 || cents > high + 1e-9)
                continue;
            std::string label(swara.name);
            // One mark an octave: Sa'' two above, Pa,, two below.
            label.append(static_cast<std::size_t>(std::abs(octave)), octave > 0 ? '\'' : ',');
            lines.push_back({cents, label, swara.name == "Sa"});
        }
    }
    return lines;
}

} // namespace practice
