// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The twelve swaras of the octave, Sa to Ni, a semitone apart as a
// harmonium's keys are, each with the just ratio that names it where a
// musician measures it justly (the shrutis of calc/shrutis.h, of which each
// swara but Sa and Pa has two, are finer choices within it).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

struct Swara {
    // What sets a swara apart from the shuddha one of its letter, as
    // Bhatkhande's notation marks it: komal under a line, tivra (Ma) under a
    // stroke.
    enum class Mark { Shuddha, Komal, Tivra };

    int step;                // semitones from Sa, 0 to 11
    std::string_view name;   // "Komal Re"
    std::string_view letter; // "Re": the syllable that notation writes
    Mark mark;
    std::uint32_t numerator; // the just ratio it is named by
    std::uint32_t denominator;

    // Cents from Sa of its just ratio, and of its equal-tempered step.
    double cents() const;
    double equalCents() const { return 100.0 * step; }
};

inline constexpr std::array<Swara, 12> kSwaras = {{
    {0, "Sa", "Sa", Swara::Mark::Shuddha, 1, 1},
    {1, "Komal Re", "Re", Swara::Mark::Komal, 16, 15},
    {2, "Re", "Re", Swara::Mark::Shuddha, 9, 8},
    {3, "Komal Ga", "Ga", Swara::Mark::Komal, 6, 5},
    {4, "Ga", "Ga", Swara::Mark::Shuddha, 5, 4},
    {5, "Ma", "Ma", Swara::Mark::Shuddha, 4, 3},
    {6, "Tivra Ma", "Ma", Swara::Mark::Tivra, 45, 32},
    {7, "Pa", "Pa", Swara::Mark::Shuddha, 3, 2},
    {8, "Komal Dha", "Dha", Swara::Mark::Komal, 8, 5},
    {9, "Dha", "Dha", Swara::Mark::Shuddha, 5, 3},
    {10, "Komal Ni", "Ni", Swara::Mark::Komal, 9, 5},
    {11, "Ni", "Ni", Swara::Mark::Shuddha, 15, 8},
}};

// The syllable with Bhatkhande's mark, in plain text: komal underlined
// ("R̲e̲", a combining low line under each letter), tivra Ma with its stroke
// above ("M̍a"), shuddha as it is.
std::string markedLetter(const Swara &swara);

} // namespace calc
