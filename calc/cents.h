// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calc {

// What Enter in the entry box shows: the answer text, and beside it the
// unrounded cents and the ratio value that the words on the interval and the
// sound are made from.
struct Answer {
    std::string text; // two decimals, "." whatever the locale: "701.96", "-701.95"
    double cents;
    float ratio;

    bool operator==(const Answer &) const = default;
};

// The size in cents of the interval that an entry text describes. No answer
// for a ratio of 0, a negative ratio or one that is not finite. The window
// shows exactly this; the tests, the fuzzer and the benchmark call it too.
std::optional<Answer> centsAnswer(std::string_view entryText);
// The same from the ratio value that getval gives.
std::optional<Answer> answerFor(float ratio);

// A cents value as the answer field shows it (also used for the offset from
// equal temperament in the words on the interval).
std::string formatCents(double cents);

} // namespace calc
