// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/nearratios.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace calc {

namespace {

// The odd numbers up to 81 with no prime factor above 13.
constexpr std::array<std::uint64_t, 22> kOddParts = {1,  3,  5,  7,  9,  11, 13, 15, 21, 25, 27,
                                                     33, 35, 39, 45, 49, 55, 63, 65, 75, 77, 81};

// Every ratio of two coprime odd parts a/b, with its size in cents. A ratio
// a * 2^k / b lies within the window of an interval for at most one k, as an
// octave is far wider than the window; the search is over these pairs.
struct OddRatio {
    std::uint64_t a;
    std::uint64_t b;
    double cents;
};

const std::vector<OddRatio> &oddRatios()
{
    static const std::vector<OddRatio> ratios = [] {
        std::vector<OddRatio> all;
        for (const std::uint64_t a : kOddParts) {
            for (const std::uint64_t b : kOddParts) {
                if (std::gcd(a, b) == 1)
                    all.push_back({a, b,
                                   1200.0 * (std::log2(static_cast<double>(a)) -
                                             std::log2(static_cast<double>(b)))});
            }
        }
        return all;
    }();
    return ratios;
}

std::uint64_t oddPart(std::uint64_t x)
{
    return x == 0 ? 0 : x >> static_cast<unsigned>(std::countr_zero(x));
}

bool isOddPart(std::uint64_t x)
{
    return std::find(kOddParts.begin(), kOddParts.end(), x) != kOddParts.end();
}

struct Candidate {
    NearRatio ratio;
    std::uint64_t oddProduct;
};

} // namespace

std::vector<NearRatio> nearRatios(double cents)
{
    if (!(std::fabs(cents) <= NearRule::kMaxCents))
        return {};
    std::vector<Candidate> found;
    for (const OddRatio &odd : oddRatios()) {
        const double octaves = std::round((cents - odd.cents) / 1200.0);
        const double offset = cents - (odd.cents + 1200.0 * octaves);
        if (!(std::fabs(offset) <= NearRule::kWindowCents))
            continue;
        const auto shift = static_cast<int>(octaves);
        NearRatio ratio{odd.a, odd.b, offset};
        if (shift >= 0)
            ratio.numerator <<= static_cast<unsigned>(shift);
        else
            ratio.denominator <<= static_cast<unsigned>(-shift);
        found.push_back({ratio, odd.a * odd.b});
    }
    std::sort(found.begin(), found.end(), [](const Candidate &x, const Candidate &y) {
        if (x.oddProduct != y.oddProduct)
            return x.oddProduct < y.oddProduct;
        if (std::fabs(x.ratio.offset) != std::fabs(y.ratio.offset))
            return std::fabs(x.ratio.offset) < std::fabs(y.ratio.offset);
        return x.ratio.offset > y.ratio.offset; // the flatter ratio leaves the larger offset
    });
    std::vector<NearRatio> listed;
    for (std::size_t i = 0; i < found.size() && i < NearRule::kMaxListed; ++i)
        listed.push_back(found[i].ratio);
    return listed;
}

bool isNearRatio(std::uint64_t numerator, std::uint64_t denominator)
{
    if (numerator == 0 || denominator == 0 || !isOddPart(oddPart(numerator)) ||
        !isOddPart(oddPart(denominator)))
        return false;
    const double cents = 1200.0 * (std::log2(static_cast<double>(numerator)) -
                                   std::log2(static_cast<double>(denominator)));
    return std::fabs(cents) <= NearRule::kMaxCents + 1e-9;
}

} // namespace calc
