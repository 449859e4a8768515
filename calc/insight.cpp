// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/insight.h"

#include "calc/cents.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace calc {

namespace {

constexpr std::array<std::string_view, 12> kSwaras = {
    "Sa",       "Komal Re", "Re",        "Komal Ga", "Ga",       "Ma",
    "Tivra Ma", "Pa",       "Komal Dha", "Dha",      "Komal Ni", "Ni"};

constexpr std::array<std::string_view, 12> kIntervals = {
    "unison",  "minor second",  "major second", "minor third", "major third",   "perfect fourth",
    "tritone", "perfect fifth", "minor sixth",  "major sixth", "minor seventh", "major seventh"};

struct JustInterval {
    std::int32_t numerator;
    std::int32_t denominator;
    std::string_view name;
};

// The 5-limit just intervals of the octave, with their chromatic neighbours,
// the septimal intervals, the two commas, and the 22 shrutis; each interval
// within the octave with its complement (2/1 over it) where that has a name.
// A ratio below 1 is named as one of these, downward.
constexpr JustInterval kJustIntervals[] = {
    {1, 1, "unison"},
    {81, 80, "syntonic comma"},
    {531441, 524288, "Pythagorean comma"},
    {25, 24, "just chromatic semitone"},
    {135, 128, "greater chromatic semitone"},
    {256, 243, "Pythagorean limma"},
    {16, 15, "just minor second"},
    {10, 9, "minor whole tone"},
    {9, 8, "major whole tone"},
    {8, 7, "septimal whole tone"},
    {75, 64, "just augmented second"},
    {7, 6, "septimal minor third"},
    {32, 27, "Pythagorean minor third"},
    {6, 5, "just minor third"},
    {5, 4, "just major third"},
    {81, 64, "Pythagorean major third"},
    {32, 25, "just diminished fourth"},
    {9, 7, "septimal major third"},
    {4, 3, "just perfect fourth"},
    {27, 20, "acute fourth"},
    {25, 18, "classic augmented fourth"},
    {7, 5, "septimal tritone"},
    {45, 32, "just augmented fourth"},
    {729, 512, "Pythagorean augmented fourth"},
    {1024, 729, "Pythagorean diminished fifth"},
    {64, 45, "just diminished fifth"},
    {10, 7, "greater septimal tritone"},
    {36, 25, "classic diminished fifth"},
    {40, 27, "grave fifth"},
    {3, 2, "just perfect fifth"},
    {14, 9, "septimal minor sixth"},
    {25, 16, "just augmented fifth"},
    {128, 81, "Pythagorean minor sixth"},
    {8, 5, "just minor sixth"},
    {5, 3, "just major sixth"},
    {27, 16, "Pythagorean major sixth"},
    {12, 7, "septimal major sixth"},
    {128, 75, "just diminished seventh"},
    {7, 4, "harmonic seventh"},
    {16, 9, "Pythagorean minor seventh"},
    {9, 5, "just minor seventh"},
    {15, 8, "just major seventh"},
    {243, 128, "Pythagorean major seventh"},
    {48, 25, "just diminished octave"},
    {160, 81, "grave octave"},
    {2, 1, "octave"},
};

std::string octaves(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " octave" : " octaves");
}

// "perfect fifth", "octave", "major third + 1 octave", "2 octaves".
std::string westernName(std::int64_t steps)
{
    const std::int64_t degree = steps % 12;
    const std::int64_t octaveCount = steps / 12;
    if (degree == 0) {
        if (octaveCount == 0)
            return "unison";
        return octaveCount == 1 ? "octave" : octaves(octaveCount);
    }
    std::string name(kIntervals[static_cast<std::size_t>(degree)]);
    if (octaveCount > 0)
        name += " + " + octaves(octaveCount);
    return name;
}

} // namespace

std::string swaraName(std::int64_t step)
{
    const std::int64_t degree = ((step % 12) + 12) % 12;
    const std::int64_t octave = (step - degree) / 12;
    std::string name = octave == -2   ? "Ati-mandra "
                       : octave == -1 ? "Mandra "
                       : octave == 1  ? "Tar "
                       : octave == 2  ? "Ati-tar "
                                      : "";
    name += kSwaras[static_cast<std::size_t>(degree)];
    return name;
}

namespace {

// The just interval whose ratio value, or whose inverse's, is `ratio`.
const JustInterval *justIntervalOf(float ratio)
{
    const bool downward = ratio < 1.0f;
    for (const JustInterval &just : kJustIntervals) {
        const double up =
            static_cast<double>(just.numerator) / static_cast<double>(just.denominator);
        if (static_cast<float>(downward ? 1.0 / up : up) == ratio)
            return &just;
    }
    return nullptr;
}

// "5/4 just major third", "3/2 just perfect fifth"; below Sa, "2/3 just
// perfect fifth downward". The swara is the next line's, and the shruti,
// named as a swara or as one a comma from it, the shruti line's.
std::string justLine(float ratio)
{
    const JustInterval *just = justIntervalOf(ratio);
    if (just == nullptr)
        return {};
    const bool downward = ratio < 1.0f;
    std::string line =
        downward ? std::to_string(just->denominator) : std::to_string(just->numerator);
    line += '/';
    line += downward ? std::to_string(just->numerator) : std::to_string(just->denominator);
    line += ' ';
    line += just->name;
    return downward ? line + " downward" : line;
}

} // namespace

std::string intervalInsight(double cents, float ratio)
{
    // Cents of a float ratio lie within +-180000; anything else is no interval.
    if (!(std::fabs(cents) < 1e6))
        return {};
    const std::int64_t step = nearestStep(cents);
    const std::string offset = formatCents(cents - 100.0 * static_cast<double>(step));

    std::string line = swaraName(step) + " \u00b7 ";
    line += step < 0 ? westernName(-step) + " below" : westernName(step);
    line += ", " + std::string(offset.starts_with('-') ? "" : "+") + offset +
            " cents from equal temperament";

    const std::string just = justLine(ratio);
    return just.empty() ? line : just + "\n" + line;
}

int nearestStep(double cents) { return static_cast<int>(std::lround(cents / 100.0)); }

std::string justIntervalName(float ratio)
{
    const JustInterval *just = justIntervalOf(ratio);
    if (just == nullptr)
        return {};
    return std::string(just->name) + (ratio < 1.0f ? " downward" : "");
}

std::string justIntervalName(std::uint64_t numerator, std::uint64_t denominator)
{
    const bool downward = numerator < denominator;
    const std::uint64_t above = downward ? denominator : numerator;
    const std::uint64_t below = downward ? numerator : denominator;
    for (const JustInterval &just : kJustIntervals) {
        if (static_cast<std::uint64_t>(just.numerator) == above &&
            static_cast<std::uint64_t>(just.denominator) == below)
            return std::string(just.name) + (downward ? " downward" : "");
    }
    return {};
}

} // namespace calc
