// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The first, coarse look at a stretch of sound: is it periodic, and with what
// period? It is the normalised square difference of McLeod's method: the
// stretch compared with itself shifted by each lag, 1 where the shifted copy
// matches exactly. Of the peaks between its zero crossings, the first nearly
// as high as the highest is the period; later ones are its multiples, and
// taking the first is what keeps the answer out of the octave below, while
// "nearly as high" keeps it out of the octave above when the fundamental is
// weak.

#include "pitch/fft.h"

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace pitch {

struct Period {
    double samples = 0.0; // the period, to a fraction of a sample; 0: none found
    double clarity = 0.0; // the normalised square difference at it: 1 is exactly periodic
};

class PeriodFinder
{
public:
    // Looks at stretches of `window` samples (a power of two) for periods of
    // `shortest` to `longest` samples (longest below window / 2).
    PeriodFinder(std::size_t window, double shortest, double longest);

    std::size_t window() const { return m_window; }

    // The period of `stretch` (window() samples, or fewer where less of a
    // sound is to be looked at: periods up to half its length are found);
    // `held` is the period of the note heard so far, if any.
    Period find(std::span<const double> stretch, double held = 0.0);

private:
    std::size_t m_window;
    std::size_t m_shortest;
    std::size_t m_longest;
    RealFft m_fft;
    std::vector<double> m_padded;
    std::vector<std::complex<double>> m_spectrum;
    std::vector<double> m_correlation;
    std::vector<double> m_nsdf;
};

} // namespace pitch
