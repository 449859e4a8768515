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
    std::string_view swara;  // empty where no shruti of the 22 lies there
    std::string_view shruti; // "lower" or "higher" where two shrutis share the swara
};

// The 5-limit just intervals of the octave, with their chromatic neighbours,
// the septimal intervals, the two commas, and the 22 shrutis; each interval
// within the octave with its complement (2/1 over it) where that has a name.
// A ratio below 1 is named as one of these, downward.
constexpr JustInterval kJustIntervals[] = {
    {1, 1, "unison", "Sa", ""},
    {81, 80, "syntonic comma", "", ""},
    {531441, 524288, "Pythagorean comma", "", ""},
    {25, 24, "just chromatic semitone", "", ""},
    {135, 128, "greater chromatic semitone", "", ""},
    {256, 243, "Pythagorean limma", "Komal Re", "lower"},
    {16, 15, "just minor second", "Komal Re", ""},
    {10, 9, "minor whole tone", "Re", "lower"},
    {9, 8, "major whole tone", "Re", ""},
    {8, 7, "septimal whole tone", "", ""},
    {75, 64, "just augmented second", "", ""},
    {7, 6, "septimal minor third", "", ""},
    {32, 27, "Pythagorean minor third", "Komal Ga", "lower"},
    {6, 5, "just minor third", "Komal Ga", ""},
    {5, 4, "just major third", "Ga", ""},
    {81, 64, "Pythagorean major third", "Ga", "higher"},
    {32, 25, "just diminished fourth", "", ""},
    {9, 7, "septimal major third", "", ""},
    {4, 3, "just perfect fourth", "Ma", ""},
    {27, 20, "acute fourth", "Ma", "higher"},
    {25, 18, "classic augmented fourth", "", ""},
    {7, 5, "septimal tritone", "", ""},
    {45, 32, "just augmented fourth", "Tivra Ma", ""},
    {729, 512, "Pythagorean augmented fourth", "Tivra Ma", "higher"},
    {1024, 729, "Pythagorean diminished fifth", "", ""},
    {64, 45, "just diminished fifth", "", ""},
    {10, 7, "greater septimal tritone", "", ""},
    {36, 25, "classic diminished fifth", "", ""},
    {40, 27, "grave fifth", "", ""},
    {3, 2, "just perfect fifth", "Pa", ""},
    {14, 9, "septimal minor sixth", "", ""},
    {25, 16, "just augmented fifth", "", ""},
    {128, 81, "Pythagorean minor sixth", "Komal Dha", "lower"},
    {8, 5, "just minor sixth", "Komal Dha", ""},
    {5, 3, "just major sixth", "Dha", ""},
    {27, 16, "Pythagorean major sixth", "Dha", "higher"},
    {12, 7, "septimal major sixth", "", ""},
    {128, 75, "just diminished seventh", "", ""},
    {7, 4, "harmonic seventh", "", ""},
    {16, 9, "Pythagorean minor seventh", "Komal Ni", "lower"},
    {9, 5, "just minor seventh", "Komal Ni", ""},
    {15, 8, "just major seventh", "Ni", ""},
    {243, 128, "Pythagorean major seventh", "Ni", "higher"},
    {48, 25, "just diminished octave", "", ""},
    {160, 81, "grave octave", "", ""},
    {2, 1, "octave", "Tar Sa", ""},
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

// The swara that `step` semitones from Sa reach, with its register: Mandra
// an octave below the middle one and Ati-mandra two below, Tar and Ati-tar
// above. Beyond those the swara stands alone; the Western name counts the
// octaves.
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

// "5/4 just major third (Ga)", "27/16 Pythagorean major sixth (Dha, higher
// shruti)"; below Sa, "2/3 just perfect fifth downward" (the line on equal
// temperament names the swara it reaches).
std::string justLine(float ratio)
{
    const bool downward = ratio < 1.0f;
    for (const JustInterval &just : kJustIntervals) {
        const double up =
            static_cast<double>(just.numerator) / static_cast<double>(just.denominator);
        if (static_cast<float>(downward ? 1.0 / up : up) != ratio)
            continue;
        std::string line =
            downward ? std::to_string(just.denominator) : std::to_string(just.numerator);
        line += '/';
        line += downward ? std::to_string(just.numerator) : std::to_string(just.denominator);
        line += ' ';
        line += just.name;
        if (downward)
            return line + " downward";
        if (!just.swara.empty()) {
            line += " (" + std::string(just.swara);
            if (!just.shruti.empty())
                line += ", " + std::string(just.shruti) + " shruti";
            line += ")";
        }
        return line;
    }
    return {};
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

} // namespace calc
