// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/cents.h"

#include "calc/getval.h"

#include <array>
#include <charconv>
#include <cmath>

namespace calc {

std::optional<std::string> centsAnswerForRatio(float ratio)
{
    // A negative ratio has no logarithm; an infinite or NaN one (from numbers
    // beyond a float's range) has no meaningful interval.
    if (ratio == 0.0f || !(ratio > 0.0f) || !std::isfinite(ratio))
        return std::nullopt;

    // The order matters to the last digit: first 1200 * log(r), then divided
    // by log(2), as the help text states the formula.
    const double product = 1200.0 * std::log(static_cast<double>(ratio));
    const double cents = product / std::log(2.0);
    if (!std::isfinite(cents))
        return std::nullopt;

    // Finite cents lie within +-180000 (a float spans 2^-149 to 2^128), so
    // 32 characters are plenty. to_chars rounds correctly and ignores the locale.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), cents,
                                         std::chars_format::fixed, 2);
    if (ec != std::errc{})
        return std::nullopt;
    std::string answer(buffer.data(), end);
    // A ratio just below 1 rounds to zero: shown as "0.00", never "-0.00".
    if (answer == "-0.00")
        answer.erase(0, 1);
    return answer;
}

std::optional<std::string> centsAnswer(std::string_view entryText)
{
    return centsAnswerForRatio(getval(entryText));
}

} // namespace calc
