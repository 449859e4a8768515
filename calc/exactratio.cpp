// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/exactratio.h"

#include "calc/primefactors.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace calc {

namespace {

using Fraction = ExactChain::Fraction;

std::optional<std::uint64_t> checkedMultiply(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

std::optional<std::uint64_t> checkedPower(std::uint64_t base, std::int64_t exponent)
{
    std::uint64_t power = 1;
    for (std::int64_t i = 0; i < exponent; ++i) {
        const auto next = checkedMultiply(power, base);
        if (!next)
            return std::nullopt;
        power = *next;
    }
    return power;
}

// How often `p` divides n (n > 0), at most `limit` times; n is divided by it.
std::int64_t takeFactor(std::uint64_t &n, std::uint64_t p, std::int64_t limit)
{
    std::int64_t count = 0;
    while (count < limit && n % p == 0) {
        n /= p;
        ++count;
    }
    return count;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number's characters as leadingNumber takes them (sign, digits with an
// optional ".", an optional exponent), as an exact fraction.
std::optional<Fraction> exactNumber(std::string_view number)
{
    Fraction value;
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        value.negative = number[i++] == '-';

    // The significant digits as an integer, and the power of ten they stand
    // under. Trailing zeros of the digits go into the power, so "1.000...0"
    // of any length is 1.
    std::uint64_t digits = 0;
    std::int64_t power = 0;
    std::int64_t pendingZeros = 0;
    bool fraction = false;
    for (; i < number.size() && (isDigit(number[i]) || number[i] == '.'); ++i) {
        if (number[i] == '.') {
            fraction = true;
            continue;
        }
        if (fraction)
            --power;
        if (number[i] == '0') {
            ++pendingZeros;
            continue;
        }
        for (; pendingZeros > 0; --pendingZeros) {
            if (digits != 0) {
                const auto next = checkedMultiply(digits, 10);
                if (!next)
                    return std::nullopt;
                digits = *next;
            }
        }
        const auto next = checkedMultiply(digits, 10);
        if (!next || *next > UINT64_MAX - static_cast<std::uint64_t>(number[i] - '0'))
            return std::nullopt;
        digits = *next + static_cast<std::uint64_t>(number[i] - '0');
    }
    power += pendingZeros;
    if (digits == 0)
        return Fraction{};

    if (i < number.size()) { // an exponent: "e", an optional sign, digits
        ++i;
        bool negativeExponent = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negativeExponent = number[i++] == '-';
        std::int64_t exponent = 0;
        for (; i < number.size() && exponent < 1'000'000; ++i)
            exponent = exponent * 10 + (number[i] - '0');
        power += negativeExponent ? -exponent : exponent;
    }

    if (power >= 0) {
        const auto scale = checkedPower(10, power);
        const auto numerator = scale ? checkedMultiply(digits, *scale) : std::nullopt;
        if (!numerator)
            return std::nullopt;
        value.numerator = *numerator;
        return value;
    }
    // digits / 10^k = digits / (2^k 5^k): cancel the twos and fives that the
    // digits hold, so that 5^20 / 10^20 is 1 / 2^20.
    const std::int64_t k = -power;
    const std::int64_t twos = k - takeFactor(digits, 2, k);
    const std::int64_t fives = k - takeFactor(digits, 5, k);
    const auto twoPower = checkedPower(2, twos);
    const auto fivePower = checkedPower(5, fives);
    const auto denominator =
        twoPower && fivePower ? checkedMultiply(*twoPower, *fivePower) : std::nullopt;
    if (!denominator)
        return std::nullopt;
    value.numerator = digits;
    value.denominator = *denominator;
    return value;
}

// a * b, or a / b (b not zero), in lowest terms when both are.
std::optional<Fraction> combine(const Fraction &a, char op, const Fraction &b)
{
    if (a.numerator == 0)
        return a;
    std::uint64_t bNumerator = b.numerator;
    std::uint64_t bDenominator = b.denominator;
    if (op == '/')
        std::swap(bNumerator, bDenominator);
    if (bNumerator == 0)
        return Fraction{};
    const std::uint64_t g1 = std::gcd(a.numerator, bDenominator);
    const std::uint64_t g2 = std::gcd(bNumerator, a.denominator);
    const auto numerator = checkedMultiply(a.numerator / g1, bNumerator / g2);
    const auto denominator = checkedMultiply(a.denominator / g2, bDenominator / g1);
    if (!numerator || !denominator)
        return std::nullopt;
    return Fraction{a.negative != b.negative, *numerator, *denominator};
}

// 1200 log2(n / d), from the exact difference of n and d so that a ratio a
// hair from 1 keeps its digits.
double exactCents(std::uint64_t n, std::uint64_t d)
{
    const double centsPerLog = 1200.0 / std::numbers::ln2;
    if (n >= d)
        return centsPerLog * std::log1p(static_cast<double>(n - d) / static_cast<double>(d));
    return -centsPerLog * std::log1p(static_cast<double>(d - n) / static_cast<double>(n));
}

// None where the primes of either side lie beyond the search.
std::optional<std::vector<PrimePower>> primePowers(std::uint64_t numerator,
                                                   std::uint64_t denominator)
{
    const auto above = primeFactors(numerator);
    const auto below = above ? primeFactors(denominator) : std::nullopt;
    if (!below)
        return std::nullopt;
    std::vector<PrimePower> powers;
    const auto add = [&powers](const std::vector<std::uint64_t> &primes, int sign) {
        for (const std::uint64_t p : primes) {
            if (!powers.empty() && powers.back().prime == p)
                powers.back().exponent += sign;
            else
                powers.push_back({p, sign});
        }
    };
    add(*above, 1);
    add(*below, -1);
    // Numerator and denominator share no prime, so only the merge is left.
    std::sort(powers.begin(), powers.end(),
              [](const PrimePower &a, const PrimePower &b) { return a.prime < b.prime; });
    return powers;
}

} // namespace

ExactChain::ExactChain(std::string_view text)
    : m_text(text)
{}

void ExactChain::add(const Term &term)
{
    if (m_outgrown)
        return;
    const auto number = exactNumber(m_text.substr(term.begin, term.end - term.begin));
    std::optional<Fraction> value = number;
    if (number && term.op != '\0')
        value =
            term.op == '/' && number->numerator == 0 ? m_value : combine(m_value, term.op, *number);
    m_outgrown = !value;
    if (value)
        m_value = *value;
}

std::optional<ExactRatio> ExactChain::result() const
{
    if (m_outgrown || m_value.negative || m_value.numerator == 0)
        return std::nullopt;
    return exactRatio(m_value.numerator, m_value.denominator);
}

ExactRatio exactRatio(std::uint64_t numerator, std::uint64_t denominator)
{
    ExactRatio exact{numerator, denominator, exactCents(numerator, denominator), false, {}, 0};
    if (auto powers = primePowers(numerator, denominator)) {
        exact.factored = true;
        exact.factors = std::move(*powers);
        exact.primeLimit = 1;
        for (const PrimePower &power : exact.factors)
            exact.primeLimit = std::max(exact.primeLimit, power.prime);
    }
    return exact;
}

std::optional<ExactRatio> exactQuotient(const ExactRatio &dividend, const ExactRatio &divisor)
{
    const auto quotient = combine({false, dividend.numerator, dividend.denominator}, '/',
                                  {false, divisor.numerator, divisor.denominator});
    if (!quotient)
        return std::nullopt;
    return exactRatio(quotient->numerator, quotient->denominator);
}

bool isMusical(const ExactRatio &exact)
{
    return (exact.factored && exact.primeLimit <= kMusicalPrimeLimit) ||
           (exact.numerator <= kMusicalLargestTerm && exact.denominator <= kMusicalLargestTerm);
}

} // namespace calc
