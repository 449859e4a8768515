// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/intervalbetween.h"

#include "calc/insight.h"

namespace calc {

bool IntervalBetween::saysExact() const { return exact && isMusical(*exact); }

std::optional<IntervalBetween> intervalBetween(const Description &from, const Description &to)
{
    if (!from.answer || !to.answer)
        return std::nullopt;
    if (from.exact && to.exact) {
        if (from.exact->numerator == to.exact->numerator &&
            from.exact->denominator == to.exact->denominator)
            return std::nullopt;
        IntervalBetween between{
            to.exact->cents - from.exact->cents, exactQuotient(*to.exact, *from.exact), {}};
        if (between.exact) {
            between.cents = between.exact->cents; // one logarithm, not the difference of two
            between.name = justIntervalName(between.exact->numerator, between.exact->denominator);
        }
        return between;
    }
    // Without both exact ratios the answers' 32-bit values are what is known;
    // their quotient is named as an answer's own ratio value is.
    if (from.answer->ratio == to.answer->ratio)
        return std::nullopt;
    return IntervalBetween{to.answer->cents - from.answer->cents, std::nullopt,
                           justIntervalName(to.answer->ratio / from.answer->ratio)};
}

} // namespace calc
