// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/description.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace {

NoAnswer whyNoAnswer(std::string_view text, const Reading &reading, float ratio)
{
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return NoAnswer::Empty;
    if (ratio < 0.0f)
        return NoAnswer::Negative;
    if (ratio != 0.0f) // an infinity, or the NaN of infinity / infinity
        return NoAnswer::OutOfRange;
    const Term &lead = reading.terms.front();
    if (lead.begin == lead.end)
        return NoAnswer::NoNumber;
    // A zero that a term really multiplies by, not a float running out of range.
    const bool multipliedByZero =
        std::any_of(reading.terms.begin(), reading.terms.end(),
                    [](const Term &term) { return term.op != '/' && term.value == 0.0; });
    return multipliedByZero ? NoAnswer::Zero : NoAnswer::OutOfRange;
}

} // namespace

Description describeEntry(std::string_view text)
{
    Description description;
    description.reading = readEntry(text);
    description.answer = centsAnswer(text);
    if (!description.answer) {
        description.whyNoAnswer = whyNoAnswer(text, description.reading, getval(text));
        return description;
    }
    description.exact = exactRatio(text, description.reading.terms);
    const double cents = description.exact ? description.exact->cents : description.answer->cents;
    description.near = nearRatios(cents);
    description.steps = equalSteps(cents);
    return description;
}

} // namespace calc
