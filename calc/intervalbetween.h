// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "calc/description.h"
#include "calc/exactratio.h"

#include <optional>
#include <string>

namespace calc {

// The interval from one answer to another: how a musician who types 4/3,
// then 3/2, learns that Ma to Pa is 9/8.
struct IntervalBetween {
    // + where the second answer lies above the first.
    double cents;
    // Where both answers have an exact ratio and their quotient fits 64 bits.
    std::optional<ExactRatio> exact;
    // The just interval it is, as an answer's own is named: "major whole
    // tone", "just chromatic semitone downward"; empty where it is none.
    std::string name;

    // Whether the words give the exact ratio: only where it is musical.
    bool saysExact() const;
};

// The interval from the answer of `from` to that of `to`: from the exact
// ratios where both have one, else from the answers' own ratio values. None
// where either has no answer, or where both are the same interval.
std::optional<IntervalBetween> intervalBetween(const Description &from, const Description &to);

} // namespace calc
