// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/periodfinder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <complex>

namespace pitch {

namespace {

// A peak this close to the highest counts as the period: below it lies the
// octave above (a strong second harmonic over a weak fundamental reaches
// about 0.6 there), above it a little noise could pass the period over for
// its double, and a voice the period that it shares with the tanpura
// beneath it.
constexpr double kNearlyHighest = 0.88;
// A second harmonic that swamps a fundamental of a sixth of its strength (a
// voice, a sitar) lifts the peak at half the period to 0.89: the period's
// own, at twice the lag, then stands higher by a tenth. A voice's period
// never stands that much below its double, not even with the tanpura 12 dB
// beneath it, which repeats at the double of Sa's period (0.06 higher).
constexpr double kOctaveBelowHigher = 0.08;

struct Peak {
    std::size_t lag;
    double value;
};

} // namespace

PeriodFinder::PeriodFinder(std::size_t window, double shortest, double longest)
    : m_window(window)
    , m_shortest(static_cast<std::size_t>(std::max(2.0, std::floor(shortest))))
    , m_longest(static_cast<std::size_t>(std::ceil(longest)) + 1)
    , m_fft(2 * window) // room for every lag without wrapping round
    , m_padded(2 * window, 0.0)
    , m_spectrum(window + 1)
    , m_correlation(2 * window)
    , m_nsdf(m_longest + 2)
{
    assert(m_longest + 2 < window);
}

Period PeriodFinder::find(std::span<const double> stretch, double held)
{
    assert(stretch.size() <= m_window);
    const std::size_t length = stretch.size();
    std::copy_n(stretch.begin(), length, m_padded.begin());
    std::fill(m_padded.begin() + static_cast<std::ptrdiff_t>(length),
              m_padded.begin() + static_cast<std::ptrdiff_t>(m_window), 0.0);
    // Lags up to half the stretch: beyond, too little of it overlaps.
    const std::size_t lags = std::min(m_nsdf.size(), length / 2);
    m_fft.forward(m_padded, m_spectrum);
    for (auto &bin : m_spectrum)
        bin = std::norm(bin);
    m_fft.inverse(m_spectrum, m_correlation);
    const double scale = 1.0 / static_cast<double>(m_fft.size());

    // The energy of the two overlapping parts at each lag, stepped down one
    // sample at each end.
    double energy = 0.0;
    for (const double sample : stretch)
        energy += sample * sample;
    double both = 2.0 * energy;
    if (!(both > 0.0))
        return {};
    for (std::size_t lag = 0; lag < lags; ++lag) {
        if (lag > 0)
            both -=
                stretch[lag - 1] * stretch[lag - 1] + stretch[length - lag] * stretch[length - lag];
        m_nsdf[lag] = both > 0.0 ? 2.0 * m_correlation[lag] * scale / both : 0.0;
    }

    // The peaks between each rise through zero and the next fall through it,
    // skipping the lobe around lag 0, which is no period. Peaks at lags
    // shorter than those looked for count too: a pitch above the range is
    // then seen to be one, and not taken for its octave below.
    constexpr std::size_t kMostPeaks = 64;
    std::array<Peak, kMostPeaks> peaks{};
    std::size_t count = 0;
    std::size_t lag = 1;
    while (lag < lags && m_nsdf[lag] > 0.0)
        ++lag;
    double highest = 0.0;
    while (lag + 1 < lags && count < kMostPeaks) {
        while (lag + 1 < lags && m_nsdf[lag] <= 0.0)
            ++lag;
        Peak peak{lag, m_nsdf[lag]};
        while (lag + 1 < lags && m_nsdf[lag] > 0.0) {
            if (m_nsdf[lag] > peak.value)
                peak = {lag, m_nsdf[lag]};
            ++lag;
        }
        // A peak at the edge of the lags looked at may lie beyond them.
        if (peak.lag < 2 || peak.lag + 1 >= lags || peak.value <= 0.0)
            continue;
        peaks[count++] = peak;
        highest = std::max(highest, peak.value);
    }
    std::size_t chosen = 0;
    while (chosen < count && peaks[chosen].value < kNearlyHighest * highest)
        ++chosen;
    if (chosen == count)
        return {};
    // Within a note held, its own period is known: the octave below is taken
    // only where it is that period. A new note whose octave below cannot be
    // seen yet, in a stretch that is still short, is not sure of its octave.
    const auto twice = static_cast<double>(2 * peaks[chosen].lag);
    if (held <= 0.0 && twice + 2.0 >= static_cast<double>(lags) &&
        twice + 2.0 < static_cast<double>(m_nsdf.size()))
        return {};
    const auto near = [](double at, double to) { return std::abs(at - to) <= 0.03 * to + 1.0; };
    for (std::size_t i = chosen + 1; i < count && (held <= 0.0 || near(held, twice)); ++i) {
        if (near(static_cast<double>(peaks[i].lag), twice) &&
            peaks[i].value > peaks[chosen].value + kOctaveBelowHigher) {
            chosen = i;
            break;
        }
    }
    const Peak peak = peaks[chosen];
    if (peak.lag < m_shortest)
        return {};
    // The top of the parabola through the peak and its neighbours.
    const double before = m_nsdf[peak.lag - 1];
    const double after = m_nsdf[peak.lag + 1];
    const double curve = before - 2.0 * peak.value + after;
    double offset = curve < 0.0 ? 0.5 * (before - after) / curve : 0.0;
    offset = std::clamp(offset, -0.5, 0.5);
    const double top = peak.value - 0.25 * (before - after) * offset;
    return {static_cast<double>(peak.lag) + offset, std::min(top, 1.0)};
}

} // namespace pitch
