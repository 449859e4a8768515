// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "calc/primefactors.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace calc {

namespace {

__extension__ using Wide = unsigned __int128;

std::uint64_t mulMod(std::uint64_t a, std::uint64_t b, std::uint64_t m)
{
    return static_cast<std::uint64_t>(static_cast<Wide>(a) * b % m);
}

std::uint64_t powMod(std::uint64_t base, std::uint64_t exponent, std::uint64_t m)
{
    std::uint64_t result = 1 % m;
    for (base %= m; exponent > 0; exponent >>= 1U) {
        if ((exponent & 1U) != 0)
            result = mulMod(result, base, m);
        base = mulMod(base, base, m);
    }
    return result;
}

// Miller-Rabin with the first twelve primes as bases, which decides every
// n below 3.3e24 and so every 64-bit n.
bool isPrime(std::uint64_t n)
{
    constexpr std::array<std::uint64_t, 12> kBases = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2)
        return false;
    for (const std::uint64_t p : kBases) {
        if (n % p == 0)
            return n == p;
    }
    std::uint64_t odd = n - 1;
    int twos = 0;
    for (; (odd & 1U) == 0; odd >>= 1U)
        ++twos;
    for (const std::uint64_t a : kBases) {
        std::uint64_t x = powMod(a, odd, n);
        if (x == 1 || x == n - 1)
            continue;
        bool composite = true;
        for (int r = 1; r < twos && composite; ++r) {
            x = mulMod(x, x, n);
            composite = x != n - 1;
        }
        if (composite)
            return false;
    }
    return true;
}

// Multiplication mod an odd n in Montgomery's form, with no division: a
// product x * y is kept as x * y / 2^64 mod n. Pollard's rho below needs only
// a map that mixes well and differences that share n's factors, and both
// survive the form, so values never need converting in or out.
class MontgomeryMultiplier
{
public:
    explicit MontgomeryMultiplier(std::uint64_t n)
        : m_n(n)
        , m_inverse(n)
    {
        for (int i = 0; i < 5; ++i) // Newton's iteration doubles the good bits: 3, 6, ... 96
            m_inverse *= 2 - n * m_inverse;
    }

    std::uint64_t operator()(std::uint64_t a, std::uint64_t b) const
    {
        const Wide product = static_cast<Wide>(a) * b;
        const auto m = static_cast<std::uint64_t>(product) * m_inverse;
        const auto high = static_cast<std::uint64_t>(product >> 64U);
        const auto correction = static_cast<std::uint64_t>((static_cast<Wide>(m) * m_n) >> 64U);
        return high >= correction ? high - correction : high - correction + m_n;
    }

private:
    std::uint64_t m_n;
    std::uint64_t m_inverse; // n^-1 mod 2^64
};

// A factor of an odd composite n that has no prime factor below 40, by
// Pollard's rho with Brent's cycle finding and gcds over batches of steps;
// none once `budget` steps are spent. Its time grows with the square root of
// n's smallest prime factor.
std::optional<std::uint64_t> someFactor(std::uint64_t n, std::uint64_t &budget)
{
    constexpr std::uint64_t kBatch = 128;
    const MontgomeryMultiplier multiply(n);
    const auto distance = [](std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; };
    for (std::uint64_t c = 1;; ++c) {
        const auto step = [n, c, &multiply, &budget](std::uint64_t x) {
            --budget;
            const std::uint64_t square = multiply(x, x);
            return square >= n - c ? square - (n - c) : square + c;
        };
        std::uint64_t x = 2;
        std::uint64_t y = 2;
        std::uint64_t saved = 2;
        std::uint64_t g = 1;
        std::uint64_t product = 1;
        for (std::uint64_t length = 1; g == 1; length *= 2) {
            if (budget < 2 * length)
                return std::nullopt;
            x = y;
            for (std::uint64_t i = 0; i < length; ++i)
                y = step(y);
            for (std::uint64_t done = 0; done < length && g == 1; done += kBatch) {
                saved = y;
                for (std::uint64_t i = 0; i < std::min(kBatch, length - done); ++i) {
                    y = step(y);
                    product = multiply(product, distance(x, y));
                }
                g = std::gcd(product, n);
            }
        }
        if (g == n) { // the batch overshot: step through it one by one
            do {
                saved = step(saved);
                g = std::gcd(distance(x, saved), n);
            } while (g == 1);
        }
        if (g != n) // else the walk closed its cycle on n itself: another constant
            return g;
    }
}

bool factorInto(std::uint64_t n, std::vector<std::uint64_t> &factors, std::uint64_t &budget)
{
    if (n == 1)
        return true;
    if (isPrime(n)) {
        factors.push_back(n);
        return true;
    }
    const auto factor = someFactor(n, budget);
    return factor && factorInto(*factor, factors, budget) &&
           factorInto(n / *factor, factors, budget);
}

} // namespace

std::optional<std::vector<std::uint64_t>> primeFactors(std::uint64_t n, std::uint64_t budget)
{
    std::vector<std::uint64_t> factors;
    if (n == 0)
        return factors;
    // The small primes by division: they are the factors of nearly every ratio.
    for (std::uint64_t p = 2; p < 40; ++p) {
        while (n % p == 0) {
            factors.push_back(p);
            n /= p;
        }
    }
    if (!factorInto(n, factors, budget))
        return std::nullopt;
    std::sort(factors.begin(), factors.end());
    return factors;
}

} // namespace calc
