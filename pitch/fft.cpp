// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/fft.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace pitch {

RealFft::RealFft(std::size_t size)
    : m_size(size)
    , m_real(size / 2)
    , m_imaginary(size / 2)
    , m_cos(size / 2)
    , m_sin(size / 2)
    , m_unpack(size / 2 + 1)
    , m_reversed(size / 2)
{
    assert(size >= 4 && (size & (size - 1)) == 0);
    const std::size_t half = size / 2;
    // Each turn from its own sine and cosine: no rounding builds up the way
    // it would by turning a phasor.
    for (std::size_t h = 1; h < half; h *= 2) {
        for (std::size_t k = 0; k < h; ++k) {
            const double angle =
                -std::numbers::pi * static_cast<double>(k) / static_cast<double>(h);
            m_cos[h - 1 + k] = std::cos(angle);
            m_sin[h - 1 + k] = std::sin(angle);
        }
    }
    for (std::size_t k = 0; k < m_unpack.size(); ++k)
        m_unpack[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) /
                                          static_cast<double>(size));
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < half)
        ++bits;
    for (std::size_t i = 0; i < half; ++i) {
        std::size_t r = 0;
        for (std::size_t b = 0; b < bits; ++b)
            r |= ((i >> b) & 1U) << (bits - 1 - b);
        m_reversed[i] = r;
    }
}

void RealFft::transform(bool inverse)
{
    const std::size_t n = m_real.size();
    double *re = m_real.data();
    double *im = m_imaginary.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (i < m_reversed[i]) {
            std::swap(re[i], re[m_reversed[i]]);
            std::swap(im[i], im[m_reversed[i]]);
        }
    }
    // The first stage turns nothing: sums and differences of neighbours.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const double r = re[i + 1];
        const double m = im[i + 1];
        re[i + 1] = re[i] - r;
        im[i + 1] = im[i] - m;
        re[i] += r;
        im[i] += m;
    }
    // The inverse turns the other way.
    const double sign = inverse ? -1.0 : 1.0;
    for (std::size_t h = 2; h < n; h *= 2) {
        const double *turnCos = m_cos.data() + (h - 1);
        const double *turnSin = m_sin.data() + (h - 1);
        for (std::size_t start = 0; start < n; start += 2 * h) {
            double *evenRe = re + start;
            double *evenIm = im + start;
            double *oddRe = re + start + h;
            double *oddIm = im + start + h;
            for (std::size_t k = 0; k < h; ++k) {
                const double c = turnCos[k];
                const double s = sign * turnSin[k];
                const double r = oddRe[k] * c - oddIm[k] * s;
                const double m = oddRe[k] * s + oddIm[k] * c;
                oddRe[k] = evenRe[k] - r;
                oddIm[k] = evenIm[k] - m;
                evenRe[k] += r;
                evenIm[k] += m;
            }
        }
    }
}

void RealFft::forward(std::span<const double> signal, std::span<std::complex<double>> spectrum)
{
    assert(signal.size() >= m_size && spectrum.size() >= m_size / 2 + 1);
    const std::size_t half = m_size / 2;
    for (std::size_t i = 0; i < half; ++i) {
        m_real[i] = signal[2 * i];
        m_imaginary[i] = signal[2 * i + 1];
    }
    transform(false);
    // The even samples' spectrum E and the odd ones' O share the packed
    // transform Z: E[k] = (Z[k] + conj Z[-k]) / 2, O[k] = (Z[k] - conj Z[-k]) / 2i,
    // and X[k] = E[k] + e^(-2 pi i k / size) O[k]. Written out in real
    // numbers, as the transform is.
    for (std::size_t k = 0; k <= half; ++k) {
        const std::size_t at = k % half;
        const std::size_t mirror = (half - k) % half;
        const double zr = m_real[at];
        const double zi = m_imaginary[at];
        const double mr = m_real[mirror];
        const double mi = -m_imaginary[mirror];
        const double evenRe = 0.5 * (zr + mr);
        const double evenIm = 0.5 * (zi + mi);
        const double oddRe = 0.5 * (zi - mi); // (z - mirror) / 2i
        const double oddIm = -0.5 * (zr - mr);
        const double c = m_unpack[k].real();
        const double s = m_unpack[k].imag();
        spectrum[k] = {evenRe + c * oddRe - s * oddIm, evenIm + c * oddIm + s * oddRe};
    }
}

void RealFft::inverse(std::span<const std::complex<double>> spectrum, std::span<double> signal)
{
    assert(signal.size() >= m_size && spectrum.size() >= m_size / 2 + 1);
    const std::size_t half = m_size / 2;
    // The forward unpacking undone: E and O from X, then Z = E + i O.
    for (std::size_t k = 0; k < half; ++k) {
        const double xr = spectrum[k].real();
        const double xi = spectrum[k].imag();
        const double mr = spectrum[half - k].real();
        const double mi = -spectrum[half - k].imag();
        const double evenRe = 0.5 * (xr + mr);
        const double evenIm = 0.5 * (xi + mi);
        const double dr = 0.5 * (xr - mr);
        const double di = 0.5 * (xi - mi);
        const double c = m_unpack[k].real();
        const double s = -m_unpack[k].imag(); // the conjugate turn
        const double oddRe = dr * c - di * s;
        const double oddIm = dr * s + di * c;
        m_real[k] = evenRe - oddIm;
        m_imaginary[k] = evenIm + oddRe;
    }
    transform(true);
    for (std::size_t i = 0; i < half; ++i) {
        signal[2 * i] = 2.0 * m_real[i];
        signal[2 * i + 1] = 2.0 * m_imaginary[i];
    }
}

} // namespace pitch
