// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calc {

// The size in cents of the interval that an entry text describes, as the
// answer field shows it: two decimals, "." as the separator whatever the
// locale, a leading "-" for a descending interval ("701.96", "-701.95").
// No answer for a ratio of 0, a negative ratio or one that is not finite.
std::optional<std::string> centsAnswer(std::string_view entryText);

// The two steps of centsAnswer, for callers that also want the unrounded
// value: the cents of a ratio value (no value where there is no answer), and
// a cents value as the answer field shows it.
std::optional<double> centsOf(float ratio);
std::string formatCents(double cents);

} // namespace calc
