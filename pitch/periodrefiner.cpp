// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/periodrefiner.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace pitch {

namespace {

constexpr std::size_t kSmallestFft = 64;
// Harmonics looked at: enough for a low voice's brightness, few enough that
// counting them costs nothing.
constexpr std::size_t kMostHarmonics = 64;
// A harmonic counts where it stands this far above the frames' typical bin;
// below it its phase is mostly noise.
constexpr double kAboveFloor = 8.0;

std::size_t powerOfTwoFrom(std::size_t n)
{
    std::size_t size = kSmallestFft;
    while (size < n)
        size *= 2;
    return size;
}

} // namespace

PeriodRefiner::PeriodRefiner(std::size_t longestFrame, double longestPeriod)
{
    const std::size_t largest =
        powerOfTwoFrom(longestFrame + static_cast<std::size_t>(longestPeriod / 2.0) + 2);
    for (std::size_t size = kSmallestFft; size <= largest; size *= 2)
        m_ffts.emplace_back(size);
    m_window.resize(longestFrame);
    m_earlier.resize(largest);
    m_later.resize(largest);
    m_earlierSpectrum.resize(largest / 2 + 1);
    m_laterSpectrum.resize(largest / 2 + 1);
    m_cross.resize(largest / 2 + 1);
    m_correlation.resize(largest);
    m_magnitudes.resize(largest / 2 + 1);
}

RealFft &PeriodRefiner::fftFor(std::size_t length)
{
    for (RealFft &fft : m_ffts) {
        if (fft.size() >= length)
            return fft;
    }
    return m_ffts.back();
}

void PeriodRefiner::makeWindow(std::size_t frame)
{
    if (frame == m_windowLength)
        return;
    // Hann, sampled at the middles of its steps so that both ends count.
    for (std::size_t i = 0; i < frame; ++i)
        m_window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(i) + 0.5) /
                                           static_cast<double>(frame));
    m_windowLength = frame;
}

Refined PeriodRefiner::refine(std::span<const double> history, double guess, std::size_t frame,
                              std::size_t periods)
{
    assert(frame <= m_window.size() && periods >= 1 && guess > 1.0);
    const auto lag = static_cast<std::size_t>(std::lround(static_cast<double>(periods) * guess));
    assert(history.size() >= frame + lag);
    const std::size_t reach = static_cast<std::size_t>(guess / 2.0);
    RealFft &fft = fftFor(frame + reach + 1);
    const std::size_t size = fft.size();
    const std::size_t bins = size / 2 + 1;
    makeWindow(frame);

    const std::size_t laterStart = history.size() - frame;
    const std::size_t earlierStart = laterStart - lag;
    double earlierEnergy = 0.0;
    double laterEnergy = 0.0;
    for (std::size_t i = 0; i < frame; ++i) {
        m_earlier[i] = history[earlierStart + i] * m_window[i];
        m_later[i] = history[laterStart + i] * m_window[i];
        earlierEnergy += m_earlier[i] * m_earlier[i];
        laterEnergy += m_later[i] * m_later[i];
    }
    if (!(earlierEnergy > 0.0 && laterEnergy > 0.0))
        return {};
    std::fill(m_earlier.begin() + static_cast<std::ptrdiff_t>(frame),
              m_earlier.begin() + static_cast<std::ptrdiff_t>(size), 0.0);
    std::fill(m_later.begin() + static_cast<std::ptrdiff_t>(frame),
              m_later.begin() + static_cast<std::ptrdiff_t>(size), 0.0);
    fft.forward({m_earlier.data(), size}, {m_earlierSpectrum.data(), bins});
    fft.forward({m_later.data(), size}, {m_laterSpectrum.data(), bins});
    for (std::size_t k = 0; k < bins; ++k) {
        // later times the conjugate of earlier, written out (see RealFft)
        const std::complex<double> a = m_laterSpectrum[k];
        const std::complex<double> b = m_earlierSpectrum[k];
        m_cross[k] = {a.real() * b.real() + a.imag() * b.imag(),
                      a.imag() * b.real() - a.real() * b.imag()};
    }
    fft.inverse({m_cross.data(), bins}, {m_correlation.data(), size});

    // correlation[j] = sum of earlier[n] * later[n + j] (j below 0 wraps
    // round): the later frame is the earlier one advanced by `shift` samples,
    // so it peaks at j = -shift. Half a period either way holds one peak.
    const auto at = [&](std::ptrdiff_t j) {
        return m_correlation[static_cast<std::size_t>((j + static_cast<std::ptrdiff_t>(size)) %
                                                      static_cast<std::ptrdiff_t>(size))];
    };
    const auto half = static_cast<std::ptrdiff_t>(reach);
    std::ptrdiff_t best = 0;
    for (std::ptrdiff_t j = -half; j <= half; ++j) {
        if (at(j) > at(best))
            best = j;
    }
    const double before = at(best - 1);
    const double peak = at(best);
    const double after = at(best + 1);
    const double curve = before - 2.0 * peak + after;
    const double offset = curve < 0.0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
    const double top = peak - 0.25 * (before - after) * offset;
    const double clarity =
        top / (static_cast<double>(size) * std::sqrt(earlierEnergy * laterEnergy));
    if (!(clarity > 0.0))
        return {};
    const double roughShift = -(static_cast<double>(best) + offset);

    // The harmonics' turns, each unwrapped about the rough shift, give the
    // shift by least squares: a harmonic's turn is its angular frequency times
    // the shift, and counts by its strength.
    for (std::size_t k = 0; k < bins; ++k)
        m_magnitudes[k] = std::norm(m_cross[k]); // squared: the median is the same bin's
    const auto middle = m_magnitudes.begin() + static_cast<std::ptrdiff_t>(bins / 2);
    std::nth_element(m_magnitudes.begin(), middle,
                     m_magnitudes.begin() + static_cast<std::ptrdiff_t>(bins));
    const double floor = kAboveFloor * std::sqrt(*middle);
    const double binsPerHarmonic = static_cast<double>(size) / guess;
    double weighted = 0.0;
    double weights = 0.0;
    for (std::size_t h = 1; h <= kMostHarmonics; ++h) {
        const auto centre =
            static_cast<std::size_t>(std::lround(static_cast<double>(h) * binsPerHarmonic));
        if (centre + 1 >= bins)
            break;
        const std::complex<double> turn =
            m_cross[centre - 1] + m_cross[centre] + m_cross[centre + 1];
        const double strength = std::abs(turn);
        if (!(strength > floor))
            continue;
        const double angular = 2.0 * std::numbers::pi * static_cast<double>(h) / guess;
        const double expected = angular * roughShift;
        const double angle = expected + std::arg(turn * std::polar(1.0, -expected));
        weighted += strength * angular * angle;
        weights += strength * angular * angular;
    }
    const double shift = weights > 0.0 ? weighted / weights : roughShift;
    // The lag is `periods` periods and the shift: lag = periods * period + shift.
    return {(static_cast<double>(lag) - shift) / static_cast<double>(periods),
            std::min(clarity, 1.0)};
}

} // namespace pitch
