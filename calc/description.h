// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "calc/cents.h"
#include "calc/equalsteps.h"
#include "calc/exactratio.h"
#include "calc/nearratios.h"
#include "calc/reading.h"
#include "calc/shrutis.h"

#include <optional>
#include <string_view>
#include <vector>

namespace calc {

// Why an entry has no answer.
enum class NoAnswer {
    None,       // it has one
    Empty,      // nothing but blanks
    NoNumber,   // it does not begin with a number
    Zero,       // a ratio of 0: a number 0, or a missing one, multiplies it
    Negative,   // a ratio below 0
    OutOfRange, // beyond what 32-bit arithmetic holds, either way
};

// Everything Enter tells of an entry text.
struct Description {
    Reading reading;
    // The answer field's, exactly as centsAnswer gives it.
    std::optional<Answer> answer;
    NoAnswer whyNoAnswer = NoAnswer::None;
    // The rest only with an answer. The exact ratio where the entry has one;
    // the near ratios and the steps of the interval that the exact ratio
    // makes, or else that of the answer.
    std::optional<ExactRatio> exact;
    std::vector<NearRatio> near;
    std::vector<EqualStep> steps;
    std::optional<ShrutiMatch> shruti;

    // The interval in cents as the words speak of it: the exact ratio's,
    // else the answer's. 0 without an answer.
    double cents() const;
    // Whether the words give the exact ratio: only where it is musical.
    bool saysExact() const;
    // Whether the words list the near ratios: not where the exact ratio is
    // simple enough to be one of them, nor where none lies near.
    bool saysNear() const;
};

// The one reading of an entry that the window, the tests, the fuzzer and
// the benchmark share.
Description describeEntry(std::string_view text);

} // namespace calc
