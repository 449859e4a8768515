// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <vector>

namespace calc {

// The step of an equal division of the octave nearest to an interval.
struct EqualStep {
    int divisions; // of the octave
    int step;      // from 1/1; negative below it
    double offset; // cents, + where the interval lies above the step

    bool operator==(const EqualStep &) const = default;
};

// The divisions that musicians who work in ratios reach for: 24 for quarter
// tones, 53 whose steps lie within a cent or two of the just intervals, 19,
// 22, 31 and 41. 22 equal steps are not the 22 shrutis, which are unequal.
constexpr std::array<int, 6> kEqualDivisions = {19, 22, 24, 31, 41, 53};

// The nearest step of each of kEqualDivisions to an interval of `cents`
// (within +-1e6 cents; none beyond).
std::vector<EqualStep> equalSteps(double cents);

} // namespace calc
