// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/reading.h"

#include <algorithm>

namespace calc {

namespace {

bool isDivisionByZero(const Term &term)
{
    // The test that getval makes: on the divisor as a float.
    return term.op == '/' && static_cast<float>(term.value) == 0.0f;
}

} // namespace

Reading readEntry(std::string_view text)
{
    Reading reading;
    std::size_t readUpTo = 0; // all before it belongs to a term or is skipped
    const auto skipTextUpTo = [&reading, &readUpTo](std::size_t upTo) {
        if (upTo > readUpTo)
            reading.skips.push_back({Skip::Kind::Text, readUpTo, upTo});
        readUpTo = std::max(readUpTo, upTo);
    };
    forEachTerm(text, [&](const Term &term) {
        reading.terms.push_back(term);
        if (term.op != '\0') {
            skipTextUpTo(term.at);
            readUpTo = term.at + 1;
        }
        if (isDivisionByZero(term)) {
            const std::size_t end = std::max(term.end, term.at + 1);
            reading.skips.push_back({Skip::Kind::DivisionByZero, term.at, end});
            readUpTo = end;
            return;
        }
        skipTextUpTo(term.begin); // blanks before the number
        readUpTo = std::max(readUpTo, term.end);

        if (term.op != '\0')
            reading.readAs += term.op;
        if (term.begin == term.end)
            reading.readAs += '0';
        else
            reading.readAs.append(text.substr(term.begin, term.end - term.begin));
    });
    skipTextUpTo(text.size());
    return reading;
}

} // namespace calc
