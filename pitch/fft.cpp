// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/fft.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace pitch {

namespace {

std::complex<double> times(std::complex<double> a, std::complex<double> b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

} // namespace

RealFft::RealFft(std::size_t size)
    : m_size(size)
    , m_work(size / 2)
    , m_turns(size / 4)
    , m_unpack(size / 2 + 1)
    , m_reversed(size / 2)
{
    assert(size >= 4 && (size & (size - 1)) == 0);
    const std::size_t half = size / 2;
    // Each table entry from its own sine and cosine: no rounding builds up
    // the way it would by turning a phasor.
    for (std::size_t k = 0; k < m_turns.size(); ++k)
        m_turns[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) /
                                         static_cast<double>(half));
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
    const std::size_t n = m_work.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i < m_reversed[i])
            std::swap(m_work[i], m_work[m_reversed[i]]);
    }
    for (std::size_t length = 2; length <= n; length *= 2) {
        const std::size_t half = length / 2;
        const std::size_t stride = n / length;
        for (std::size_t start = 0; start < n; start += length) {
            for (std::size_t k = 0; k < half; ++k) {
                // The product written out: std::complex's operator* guards
                // against infinities, which these never are, at several times
                // the cost.
                const std::complex<double> turn = m_turns[k * stride];
                const double c = turn.real();
                const double s = inverse ? -turn.imag() : turn.imag();
                const std::complex<double> in = m_work[start + k + half];
                const std::complex<double> odd(in.real() * c - in.imag() * s,
                                               in.real() * s + in.imag() * c);
                m_work[start + k + half] = m_work[start + k] - odd;
                m_work[start + k] += odd;
            }
        }
    }
}

void RealFft::forward(std::span<const double> signal, std::span<std::complex<double>> spectrum)
{
    assert(signal.size() >= m_size && spectrum.size() >= m_size / 2 + 1);
    const std::size_t half = m_size / 2;
    for (std::size_t i = 0; i < half; ++i)
        m_work[i] = {signal[2 * i], signal[2 * i + 1]};
    transform(false);
    // The even samples' spectrum E and the odd ones' O share the packed
    // transform Z: E[k] = (Z[k] + conj Z[-k]) / 2, O[k] = (Z[k] - conj Z[-k]) / 2i,
    // and X[k] = E[k] + e^(-2 pi i k / size) O[k].
    for (std::size_t k = 0; k <= half; ++k) {
        const std::complex<double> z = m_work[k % half];
        const std::complex<double> mirror = std::conj(m_work[(half - k) % half]);
        const std::complex<double> even = 0.5 * (z + mirror);
        const std::complex<double> odd = std::complex<double>(0.0, -0.5) * (z - mirror);
        spectrum[k] = even + times(m_unpack[k], odd);
    }
}

void RealFft::inverse(std::span<const std::complex<double>> spectrum, std::span<double> signal)
{
    assert(signal.size() >= m_size && spectrum.size() >= m_size / 2 + 1);
    const std::size_t half = m_size / 2;
    // The forward unpacking undone: E and O from X, then Z = E + i O.
    for (std::size_t k = 0; k < half; ++k) {
        const std::complex<double> x = spectrum[k];
        const std::complex<double> mirror = std::conj(spectrum[half - k]);
        const std::complex<double> even = 0.5 * (x + mirror);
        const std::complex<double> odd = times(std::conj(m_unpack[k]), 0.5 * (x - mirror));
        m_work[k] = even + std::complex<double>(0.0, 1.0) * odd;
    }
    transform(true);
    for (std::size_t i = 0; i < half; ++i) {
        signal[2 * i] = 2.0 * m_work[i].real();
        signal[2 * i + 1] = 2.0 * m_work[i].imag();
    }
}

} // namespace pitch
