// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/swaras.h"

#include <cmath>

namespace calc {

// Same log-difference formula as Shruti::cents: 5/4 gives 1200 × (2.32193 − 2) ≈ 386.31 cents.
double Swara::cents() const
{
    return 1200.0 * (std::log2(static_cast<double>(numerator)) -
                     std::log2(static_cast<double>(denominator)));
}

std::string markedLetter(const Swara &swara)
{
    constexpr std::string_view kLowLine = "\u0332";
    constexpr std::string_view kStroke = "\u030d";
    std::string marked;
    // Walks the letter char by char, so this works where the letters are single-byte characters,
    // as those in kSwaras are: komal adds a low line after each character, while tivra adds its
    // stroke only after the first ("Ma" becomes M, stroke, a).
    for (std::size_t i = 0; i < swara.letter.size(); ++i) {
        marked += swara.letter[i];
        if (swara.mark == Swara::Mark::Komal)
            marked += kLowLine;
        else if (swara.mark == Swara::Mark::Tivra && i == 0)
            marked += kStroke;
    }
    return marked;
}

} // namespace calc
