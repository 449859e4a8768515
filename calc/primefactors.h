// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// The prime factors of n, smallest first, each as often as it divides n;
// none for 0 and 1. Any 64-bit n takes well under a millisecond.
std::vector<std::uint64_t> primeFactors(std::uint64_t n);

} // namespace calc
