// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The period to a small fraction of a cent. Two frames of the same length are
// taken, the later one a whole number of periods after the earlier: for a
// steady tone they then hold the same waveform, but for the fraction of a
// sample by which that whole number of periods misses the integer lag between
// them. Their cross-correlation finds that fraction to about a tenth of a
// sample; the phase by which each harmonic has turned from one frame to the
// other finds it to a few thousandths. Spread over many periods, that is the
// period to a few millionths: hundredths of a cent. Lag and frames are whole
// periods apart, so a harmonic's neighbours and the fundamental's mirror
// image turn with it and do not pull it aside, however close they lie.

#include "pitch/fft.h"

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace pitch {

struct Refined {
    double samples = 0.0; // the period; 0 where the frames do not match
    double clarity = 0.0; // the frames' normalised correlation: 1 where they match exactly
};

class PeriodRefiner
{
public:
    // Frames of up to `longestFrame` samples, for periods up to `longestPeriod`.
    PeriodRefiner(std::size_t longestFrame, double longestPeriod);

    // The period near `guess` (within a few per cent) over the end of
    // `history`: two frames of `frame` samples, the last one ending at the end
    // of `history`, `periods` periods apart. `history` holds at least frame +
    // periods * guess + 1 samples.
    Refined refine(std::span<const double> history, double guess, std::size_t frame,
                   std::size_t periods);

private:
    RealFft &fftFor(std::size_t length);
    void makeWindow(std::size_t frame);

    std::vector<RealFft> m_ffts; // sizes 64, 128, ... up to the longest needed
    std::vector<double> m_window;
    std::size_t m_windowLength = 0;
    std::vector<double> m_earlier;
    std::vector<double> m_later;
    std::vector<std::complex<double>> m_earlierSpectrum;
    std::vector<std::complex<double>> m_laterSpectrum;
    std::vector<std::complex<double>> m_cross;
    std::vector<double> m_correlation;
    std::vector<double> m_magnitudes;
};

} // namespace pitch
