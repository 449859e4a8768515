// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "echo/novelty.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace echo {

namespace {

// Looks of 8192 samples (about a sixth of a second at 48 kHz: bins under 6
// Hz apart), every 2400 samples (a twentieth of a second).
constexpr std::size_t kLength = 8192;
constexpr std::size_t kEvery = 2400;
constexpr double kRate = 48000.0;
// The harmonics that make up what a pitch tracker takes for a pitch.
constexpr int kHarmonics = 8;
// Power more than four times what is known at a frequency is new there. What is
// known there grows towards what is played over a second or so (the
// canceller learns it as fast), and fades by 30 dB in two minutes.
constexpr double kNew = 4.0;
constexpr double kKnowing = 0.1;
const double kFading = std::pow(10.0, -3.0 / (20.0 * 120.0));
// Power under this (far below any sound played) is neither new nor known.
constexpr double kNothing = 1e-9;

} // namespace

Novelty::Novelty()
    : m_fft(kLength)
    , m_window(kLength)
    , m_ring(kLength, 0.0)
    , m_samples(kLength)
    , m_spectrum(kLength / 2 + 1)
    , m_known(kLength / 2 + 1, 0.0)
{
    for (std::size_t i = 0; i < kLength; ++i)
        m_window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                           static_cast<double>(kLength));
}

void Novelty::reset()
{
    std::fill(m_ring.begin(), m_ring.end(), 0.0);
    std::fill(m_known.begin(), m_known.end(), 0.0);
    m_next = 0;
    m_sinceLook = 0;
    m_share = 0.0;
    m_power = 0.0;
}

double Novelty::feed(std::span<const float> played)
{
    for (const float sample : played) {
        m_ring[m_next] = static_cast<double>(sample);
        m_next = (m_next + 1) % kLength;
        if (++m_sinceLook == kEvery) {
            m_sinceLook = 0;
            look();
        }
    }
    return m_share;
}

void Novelty::look()
{
    for (std::size_t i = 0; i < kLength; ++i)
        m_samples[i] = m_window[i] * m_ring[(m_next + i) % kLength];
    m_fft.forward(m_samples, m_spectrum);
    const double scale = 1.0 / static_cast<double>(kLength);
    double power = 0.0;
    double novel = 0.0;
    for (std::size_t k = 0; k < m_spectrum.size(); ++k) {
        const double now = std::norm(m_spectrum[k]) * scale * scale;
        if (now > kNothing) {
            power += now;
            if (now > kNew * m_known[k])
                novel += now;
        }
        m_known[k] = std::max(m_known[k] + kKnowing * (now - m_known[k]), m_known[k] * kFading);
    }
    m_share = power > 0.0 ? novel / power : 0.0;
    m_power = power;
}

double Novelty::shareNear(double frequency) const
{
    if (!(m_power > 0.0) || !(frequency > 0.0))
        return 0.0;
    // The look's window keeps most of a steady partial within a bin either
    // side of it (6 Hz).
    const double bin = std::round(frequency * static_cast<double>(kLength) / kRate);
    const auto from = static_cast<std::size_t>(std::max(0.0, bin - 1.0));
    const auto to = std::min(m_spectrum.size() - 1, static_cast<std::size_t>(bin + 1.0));
    const double scale = 1.0 / static_cast<double>(kLength);
    double near = 0.0;
    for (std::size_t k = from; k <= to; ++k)
        near += std::norm(m_spectrum[k]) * scale * scale;
    return std::min(1.0, near / m_power);
}

} // namespace echo

namespace echo {

double Novelty::harmonicShare(double frequency) const
{
    double share = 0.0;
    for (int harmonic = 1; harmonic <= kHarmonics; ++harmonic)
        share += shareNear(frequency * harmonic);
    return std::min(1.0, share);
}

} // namespace echo
