// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace calc {

// Pollard's rho steps that primeFactors may take by default: about 0.2 ms of
// a 3 GHz processor's time. They find every prime factor of nearly any
// 64-bit number; what they can miss are two or more primes, each above
// about 2^28, in one number.
constexpr std::uint64_t kFactoringBudget = 1U << 15U;

// The prime factors of n, smallest first, each as often as it divides n;
// none for 0 and 1. None at all where the search for them takes more than
// `budget` steps.
std::optional<std::vector<std::uint64_t>> primeFactors(std::uint64_t n,
                                                       std::uint64_t budget = kFactoringBudget);

} // namespace calc
