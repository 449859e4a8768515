// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// A simple ratio near an interval, and how far the interval lies from it.
struct NearRatio {
    std::uint64_t numerator;
    std::uint64_t denominator;
    double offset; // cents, + where the interval lies above the ratio

    bool operator==(const NearRatio &) const = default;
};

// How near and how simple a ratio must be to be listed.
struct NearRule {
    static constexpr double kWindowCents = 20.0;     // |offset| at most this
    static constexpr std::uint64_t kPrimeLimit = 13; // no larger prime in n or d
    static constexpr std::uint64_t kMaxOddPart = 81; // n's and d's odd parts at most this
    static constexpr double kMaxCents = 8400.0;      // 7 octaves either way of 1/1
    static constexpr std::size_t kMaxListed = 3;
};

// The simple ratios near an interval of `cents`, simplest first: up to
// three ratios n/d whose offset from the interval is within 20 cents, whose
// n and d have no prime factor above 13 and odd parts of at most 81. They
// are ordered by the product of the odd parts, then by the size of the
// offset; on an exact tie the flatter ratio comes first. None for an
// interval beyond 7 octaves from 1/1 either way: a simple ratio there would
// need a power of two beyond any instrument's range.
std::vector<NearRatio> nearRatios(double cents);

// Whether n/d (in lowest terms) is one of the ratios that nearRatios lists
// when they lie near enough: simple already, so that no other ratio near it
// says more.
bool isNearRatio(std::uint64_t numerator, std::uint64_t denominator);

} // namespace calc
