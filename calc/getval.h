// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace calc {

// The ratio value of an entry text such as "5/4" or "3/2*4/3": the leading
// number, then each "*" or "/" applied strictly from left to right to the
// number that directly follows it. Every step is rounded to a 32-bit float.
// Never fails: a text without a number gives 0, and a zero divisor is skipped.
float getval(std::string_view x);

// The leading-number reading that getval is built on, exposed for tests:
// optional blanks (space, tab), an optional sign, digits with an optional
// "." (as 3, 3., 3.25 or .25), then an optional exponent. Returns the double
// nearest to that decimal number (an infinity beyond the double range), or 0
// when the text does not begin with a number. `length`, when given, receives
// how many characters the number took (0 when there was none).
double leadingNumber(std::string_view text, std::size_t *length = nullptr);

} // namespace calc
