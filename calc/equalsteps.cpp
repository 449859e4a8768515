// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/equalsteps.h"

#include <cmath>

namespace calc {

std::vector<EqualStep> equalSteps(double cents)
{
    std::vector<EqualStep> steps;
    // Written negated so that NaN also yields no steps; the bound keeps lround's result within an
    // int.
    if (!(std::fabs(cents) <= 1e6))
        return steps;
    for (const int divisions : kEqualDivisions) {
        const double stepCents = 1200.0 / divisions;
        // For example, 702 cents in 53 divisions is 702 / 22.64, about 31.0, so step 31 with an
        // offset of +0.11.
        const auto step = static_cast<int>(std::lround(cents / stepCents));
        steps.push_back({divisions, step, cents - step * stepCents});
    }
    return steps;
}

} // namespace calc
