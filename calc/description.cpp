// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/description.h"

namespace calc {

namespace {

// What tells a ratio of 0 from one that ran out of 32-bit range.
struct ZeroWitness {
    bool leadingNumber = false;    // the text begins with a number
    bool multipliedByZero = false; // a number 0, or a missing one, multiplies the value

    void add(const Term &term)
    {
        if (term.op == '\0')
            leadingNumber = term.begin != term.end;
        if (term.op != '/' && term.value == 0.0)
            multipliedByZero = true;
    }
};

NoAnswer whyNoAnswer(std::string_view text, float ratio, const ZeroWitness &zero)
{
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return NoAnswer::Empty;
    if (ratio < 0.0f)
        return NoAnswer::Negative;
    if (ratio != 0.0f) // an infinity, or the NaN of infinity / infinity
        return NoAnswer::OutOfRange;
    if (!zero.leadingNumber)
        return NoAnswer::NoNumber;
    return zero.multipliedByZero ? NoAnswer::Zero : NoAnswer::OutOfRange;
}

} // namespace

Description describeEntry(std::string_view text)
{
    // One pass over the text, however long, for everything below.
    FloatChain value;
    ReadingRecorder reading(text);
    ExactChain exact(text);
    ZeroWitness zero;
    forEachTerm(text, [&](const Term &term) {
        value.add(term);
        reading.add(term);
        exact.add(term);
        zero.add(term);
    });

    Description description;
    description.reading = reading.finish();
    description.answer = answerFor(value.value());
    if (!description.answer) {
        description.whyNoAnswer = whyNoAnswer(text, value.value(), zero);
        return description;
    }
    description.exact = exact.result();
    const double cents = description.cents();
    description.near = nearRatios(cents);
    description.steps = equalSteps(cents);
    description.shruti = nearestShruti(cents);
    return description;
}

double Description::cents() const
{
    if (exact)
        return exact->cents;
    return answer ? answer->cents : 0.0;
}

bool Description::saysExact() const { return exact && isMusical(*exact); }

bool Description::saysNear() const
{
    return !near.empty() && !(exact && isNearRatio(exact->numerator, exact->denominator));
}

} // namespace calc
