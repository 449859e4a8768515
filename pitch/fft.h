// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A fast Fourier transform of real signals, in double precision: the pitch
// tracker's correlations and cross-spectra are made with it. Its tables are
// made when it is constructed; a transform then allocates nothing, so that it
// can run on the thread that reads the microphone.

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace pitch {

class RealFft
{
public:
    // `size` is a power of two, at least 4.
    explicit RealFft(std::size_t size);

    std::size_t size() const { return m_size; }

    // The spectrum of `signal` (size() samples): bins 0 to size() / 2.
    void forward(std::span<const double> signal, std::span<std::complex<double>> spectrum);

    // The signal (size() samples) of a spectrum of bins 0 to size() / 2, so
    // that inverse(forward(x)) is x times size().
    void inverse(std::span<const std::complex<double>> spectrum, std::span<double> signal);

private:
    // A complex transform of half the size, in place on m_real and m_imaginary:
    // the real one packs even and odd samples into one complex signal.
    void transform(bool inverse);

    std::size_t m_size;
    // The complex signal, its real and imaginary parts apart: the butterflies
    // then work on plain numbers, which a compiler keeps in registers.
    std::vector<double> m_real;
    std::vector<double> m_imaginary;
    // The turns of each stage of the complex transform, one stage after the
    // other (a stage of span 2h takes h of them, from h - 1 on), so that a
    // stage reads them in order.
    std::vector<double> m_cos;
    std::vector<double> m_sin;
    std::vector<std::complex<double>> m_unpack; // e^(-2 pi i k / size)
    std::vector<std::size_t> m_reversed;        // bit-reversed positions
};

} // namespace pitch
