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
    // 81/80 = 2^-4 * 3^4 * 5^-1; none for 1/1.
    std::vector<PrimePower> factors;
    // The largest prime of the factors; 1 for 1/1.
    std::uint64_t primeLimit;
};

// The value that the terms of `text` give when every number is taken exactly
// and the chain is evaluated by getval's rules (left to right, a division by
// zero skipped), with every number, numerator and denominator on the way
// held in 64 bits. None where that does not hold, or where the value is not
// above zero (it has no interval).
std::optional<ExactRatio> exactRatio(std::string_view text, const std::vector<Term> &terms);

} // namespace calc
