// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/getval.h"

#include "calc/terms.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace calc {

// A double out of a float's range rounds to an infinity, as IEEE 754 says; the
// conversions and the float arithmetic below rely on that.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view s, std::size_t i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

// The value of an exponent's digits (with an optional sign), saturated far
// beyond any double's range so that it never overflows.
std::int64_t exponentValue(std::string_view exponent)
{
    std::size_t e = 0;
    bool negative = false;
    if (e < exponent.size() && (exponent[e] == '+' || exponent[e] == '-'))
        negative = exponent[e++] == '-';
    std::int64_t value = 0;
    for (; e < exponent.size() && value < 1'000'000'000; ++e)
        value = value * 10 + (exponent[e] - '0');
    return negative ? -value : value;
}

// Clinger's fast path: a mantissa of at most 15 significant digits is an
// exact double, and so is a power of ten up to 10^22; one IEEE multiplication
// or division of the two then gives the correctly rounded value. It covers
// the ratios musicians type and spares from_chars on a long chain.
std::optional<double> fastPath(std::string_view mantissa, std::int64_t exponent)
{
    static constexpr std::array<double, 23> kPowersOfTen = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t digits = 0;
    int significant = 0;
    bool fraction = false;
    for (const char c : mantissa) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (fraction)
            --exponent;
        if (digits == 0 && c == '0')
            continue;
        if (++significant > 15)
            return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (digits == 0)
        return 0.0;
    if (exponent < -22 || exponent > 22)
        return std::nullopt;
    const auto value = static_cast<double>(digits);
    const double power =
        kPowersOfTen[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
    return exponent < 0 ? value / power : value * power;
}

// from_chars reports a value beyond the double range without giving it. The
// number's decimal magnitude tells an overflow (an infinity) from an
// underflow (zero): a subnormal is given normally, so the two ends are far
// apart and a rough estimate is enough.
double outOfRange(std::string_view mantissa, std::int64_t exponent)
{
    std::int64_t magnitude = -1;
    std::size_t i = 0;
    while (i < mantissa.size() && (mantissa[i] == '0' || mantissa[i] == '.'))
        ++i;
    const std::size_t point = mantissa.find('.');
    const std::size_t intEnd = point == std::string_view::npos ? mantissa.size() : point;
    if (i < intEnd)
        magnitude = static_cast<std::int64_t>(intEnd - i) - 1;
    else if (i < mantissa.size())
        magnitude = -static_cast<std::int64_t>(i - intEnd);
    return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

double leadingNumber(std::string_view text, std::size_t *length)
{
    if (length)
        *length = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    const std::size_t mantissaBegin = i;
    i = skipDigits(text, i);
    bool hasDigits = i > mantissaBegin;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = i + 1;
        i = skipDigits(text, fraction);
        hasDigits = hasDigits || i > fraction;
    }
    if (!hasDigits)
        return 0.0;
    const std::size_t mantissaEnd = i;

    // An exponent counts only with at least one digit: "2e" and "2e+" read as 2.
    std::size_t exponentBegin = mantissaEnd;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t digits = skipDigits(text, j);
        if (digits > j) {
            exponentBegin = i + 1;
            i = digits;
        }
    }
    if (length)
        *length = i;

    const std::string_view mantissa = text.substr(mantissaBegin, mantissaEnd - mantissaBegin);
    const std::int64_t exponent =
        exponentBegin == mantissaEnd ? 0
                                     : exponentValue(text.substr(exponentBegin, i - exponentBegin));
    double value = 0.0;
    if (const auto exact = fastPath(mantissa, exponent)) {
        value = *exact;
    } else {
        // from_chars takes no leading "+", so the sign is applied below.
        const std::string_view number = text.substr(mantissaBegin, i - mantissaBegin);
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                               std::chars_format::general);
        (void)end;
        if (ec == std::errc::result_out_of_range)
            value = outOfRange(mantissa, exponent);
    }
    return negative ? -value : value;
}

float getval(std::string_view x)
{
    FloatChain chain;
    forEachTerm(x, [&chain](const Term &term) { chain.add(term); });
    return chain.value();
}

} // namespace calc
