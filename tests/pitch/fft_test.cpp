// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The transform against the sum that defines it, and back, at the smallest
// size, a few between and the largest the tracker uses.
TEST(RealFft, MatchesTheDefinitionAndInverts)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    for (const std::size_t size :
         {std::size_t{4}, std::size_t{8}, std::size_t{64}, std::size_t{1024}, std::size_t{8192}}) {
        SCOPED_TRACE(size);
        std::vector<double> signal(size);
        for (double &x : signal)
            x = any(random);
        pitch::RealFft fft(size);
        std::vector<std::complex<double>> spectrum(size / 2 + 1);
        fft.forward(signal, spectrum);
        const std::size_t step = size <= 64 ? 1 : 37; // every bin of the small ones
        for (std::size_t k = 0; k <= size / 2; k += step) {
            std::complex<double> sum;
            for (std::size_t n = 0; n < size; ++n)
                sum += signal[n] *
                       std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * n % size) /
                                           static_cast<double>(size));
            EXPECT_NEAR(spectrum[k].real(), sum.real(), 1e-9) << k;
            EXPECT_NEAR(spectrum[k].imag(), sum.imag(), 1e-9) << k;
        }
        std::vector<double> back(size);
        fft.inverse(spectrum, back);
        for (std::size_t n = 0; n < size; ++n)
            EXPECT_NEAR(back[n] / static_cast<double>(size), signal[n], 1e-12) << n;
    }
}

} // namespace
