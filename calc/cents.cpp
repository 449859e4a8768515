// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/cents.h"

#include "calc/getval.h"

#include <array>
#include <charconv>
#include <cmath>

namespace calc {

namespace {

std::optional<double> centsOf(float ratio)
{
    // A negative ratio has no logarithm; an infinite or NaN one (from numbers
    // beyond a float's range) has no meaningful interval.
    if (ratio == 0.0f || !(ratio > 0.0f) || !std::isfinite(ratio))
        return std::nullopt;

    // The order matters to the last digit: first 1200 * log(r), then divided
    // by log(2), as the help text states the formula.
    const double product = 1200.0 * std::log(static_cast<double>(ratio));
    return product / std::log(2.0);
}

} // namespace

std::string formatCents(double cents)
{
    // Finite cents of a float ratio lie within +-180000 (a float spans 2^-149
    // to 2^128); the buffer also holds any other double's fixed form up to
    // 1e30. to_chars rounds correctly and ignores the locale.
    std::array<char, 48> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), cents,
                                         std::chars_format::fixed, 2);
    if (ec != std::errc{} || !std::isfinite(cents))
        return {};
    std::string text(buffer.data(), end);
    // A value just below zero rounds to "0.00", never "-0.00".
    if (text == "-0.00")
        text.erase(0, 1);
    return text;
}

std::optional<Answer> centsAnswer(std::string_view entryText)
{
    return answerFor(getval(entryText));
}

std::optional<Answer> answerFor(float ratio)
{
    const auto cents = centsOf(ratio);
    if (!cents)
        return std::nullopt;
    return Answer{formatCents(*cents), *cents, ratio};
}

} // namespace calc
