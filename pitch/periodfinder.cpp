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
// its double.
constexpr double kNearlyHighest = 0.88;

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

Period PeriodFinder::find(std::span<const double> stretch)
{
    assert(stretch.size() >= m_window);
    std::copy_n(stretch.begin(), m_window, m_padded.begin());
    m_fft.forward(m_padded, m_spectrum);
    for (auto &bin : m_spectrum)
        bin = std::norm(bin);
    m_fft.inverse(m_spectrum, m_correlation);
    const double scale = 1.0 / static_cast<double>(m_fft.size());

    // The energy of the two overlapping parts at each lag, stepped down one
    // sample at each end.
    double energy = 0.0;
    for (std::size_t i = 0; i < m_window; ++i)
        energy += stretch[i] * stretch[i];
    double both = 2.0 * energy;
    if (!(both > 0.0))
        return {};
    for (std::size_t lag = 0; lag < m_nsdf.size(); ++lag) {
        if (lag > 0)
            both -= stretch[lag - 1] * stretch[lag - 1] +
                    stretch[m_window - lag] * stretch[m_window - lag];
        m_nsdf[lag] = both > 0.0 ? 2.0 * m_correlation[lag] * scale / both : 0.0;
    }

    // The peaks between each rise through zero and the next fall through it,
    // skipping the lobe around lag 0, which is no period.
    struct Peak {
        std::size_t lag;
        double value;
    };
    constexpr std::size_t kMostPeaks = 64;
    std::array<Peak, kMostPeaks> peaks{};
    std::size_t count = 0;
    std::size_t lag = 1;
    while (lag < m_nsdf.size() && m_nsdf[lag] > 0.0)
        ++lag;
    double highest = 0.0;
    while (lag + 1 < m_nsdf.size() && count < kMostPeaks) {
        while (lag + 1 < m_nsdf.size() && m_nsdf[lag] <= 0.0)
            ++lag;
        Peak peak{lag, m_nsdf[lag]};
        while (lag + 1 < m_nsdf.size() && m_nsdf[lag] > 0.0) {
            if (m_nsdf[lag] > peak.value)
                peak = {lag, m_nsdf[lag]};
            ++lag;
        }
        // A peak at the edge of the lags looked at may lie beyond them.
        if (peak.lag < m_shortest || peak.lag + 1 >= m_nsdf.size() || peak.value <= 0.0)
            continue;
        peaks[count++] = peak;
        highest = std::max(highest, peak.value);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Peak peak = peaks[i];
        if (peak.value < kNearlyHighest * highest)
            continue;
        // The top of the parabola through the peak and its neighbours.
        const double before = m_nsdf[peak.lag - 1];
        const double after = m_nsdf[peak.lag + 1];
        const double curve = before - 2.0 * peak.value + after;
        double offset = curve < 0.0 ? 0.5 * (before - after) / curve : 0.0;
        offset = std::clamp(offset, -0.5, 0.5);
        const double top = peak.value - 0.25 * (before - after) * offset;
        return {static_cast<double>(peak.lag) + offset, std::min(top, 1.0)};
    }
    return {};
}

} // namespace pitch
