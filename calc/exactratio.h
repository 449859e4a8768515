// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "calc/terms.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace calc {

// A prime and the power it is raised to in a ratio: negative in the
// denominator.
struct PrimePower {
    std::uint64_t prime;
    int exponent;

    bool operator==(const PrimePower &) const = default;
};

// The exact value of an entry, in lowest terms.
struct ExactRatio {
    std::uint64_t numerator;
    std::uint64_t denominator;
    // The interval in cents, from the exact ratio in double precision.
    double cents;
    // Whether its primes were found: not where a side holds two or more
    // primes beyond primeFactors' search (above about 2^28), whose search
    // would keep Enter waiting.
    bool factored;
    // 81/80 = 2^-4 * 3^4 * 5^-1; none for 1/1, or where not factored.
    std::vector<PrimePower> factors;
    // The largest prime of the factors; 1 for 1/1, 0 where not factored.
    std::uint64_t primeLimit;
};

// n/d (in lowest terms, both above 0) with its cents and its primes.
ExactRatio exactRatio(std::uint64_t numerator, std::uint64_t denominator);

// One exact ratio divided by another, the interval from `divisor` up to
// `dividend`; none where its terms outgrow 64 bits.
std::optional<ExactRatio> exactQuotient(const ExactRatio &dividend, const ExactRatio &divisor);

// Whether an exact ratio is one a musician would tune to or write down: its
// primes at most 31, or its numerator and denominator both at most 10 000.
// 1.259921 is 1259921/1000000, whose primes go to 1259921: as a ratio it says
// nothing the near ratios do not say better.
inline constexpr std::uint64_t kMusicalPrimeLimit = 31;
inline constexpr std::uint64_t kMusicalLargestTerm = 10'000;
bool isMusical(const ExactRatio &exact);

// The exact value of an entry's terms, shown to it in order: every number
// taken exactly and the chain evaluated by getval's rules (left to right, a
// division by zero skipped), with every number, numerator and denominator on
// the way held in 64 bits. Once that fails, later terms cost nothing.
class ExactChain
{
public:
    explicit ExactChain(std::string_view text);
    void add(const Term &term);
    // None where the terms outgrew 64 bits, or where the value is not above
    // zero (it has no interval).
    std::optional<ExactRatio> result() const;

    // A signed fraction in lowest terms, with a positive denominator.
    struct Fraction {
        bool negative = false;
        std::uint64_t numerator = 0;
        std::uint64_t denominator = 1;
    };

private:
    std::string_view m_text;
    bool m_outgrown = false;
    Fraction m_value;
};

} // namespace calc
