// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/shrutis.h"

#include <cmath>

namespace calc {

// Takes the difference of the two base-2 logarithms times 1200, so 3/2 gives 1200 × (1.58496 − 1)
// ≈ 701.96 cents and 1/1 gives 0.
double Shruti::cents() const
{
    return 1200.0 * (std::log2(static_cast<double>(numerator)) -
                     std::log2(static_cast<double>(denominator)));
}

std::optional<ShrutiMatch> nearestShruti(double cents)
{
    if (!std::isfinite(cents))
        return std::nullopt;
    // std::fmod keeps the sign of `cents`, so a falling interval wraps up by one octave: 2/3 is
    // −701.96, fmod leaves −701.96, adding 1200 gives 498.04, which is Ma at 4/3.
    double inOctave = std::fmod(cents, 1200.0);
    if (inOctave < 0.0)
        inOctave += 1200.0;
    std::optional<ShrutiMatch> nearest;
    // Only offsets within kShrutiWindowCents count, and a later shruti replaces the kept one only
    // when strictly nearer, so on a tie the earlier one in kShrutis stays.
    const auto consider = [&nearest](const Shruti &shruti, double offset) {
        if (std::fabs(offset) <= kShrutiWindowCents &&
            (!nearest || std::fabs(offset) < std::fabs(nearest->offset)))
            nearest = ShrutiMatch{shruti, offset};
    };
    for (const Shruti &shruti : kShrutis)
        consider(shruti, inOctave - shruti.cents());
    // Just below the octave is Sa of the next one.
    consider(kShrutis.front(), inOctave - 1200.0);
    return nearest;
}

std::optional<Shruti> shrutiOf(std::uint64_t numerator, std::uint64_t denominator)
{
    // Compares the integers exactly, without reducing the ratio: 6/4 and 2/1 find nothing, only
    // 3/2 and 1/1 as written.
    for (const Shruti &shruti : kShrutis) {
        if (shruti.numerator == numerator && shruti.denominator == denominator)
            return shruti;
    }
    return std::nullopt;
}

} // namespace calc
