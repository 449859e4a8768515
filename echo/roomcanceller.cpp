// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "echo/roomcanceller.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace echo {

namespace {

// Each partition's filter is as long as a frame; the transform holds a frame
// of new samples and a filter's length of old ones.
constexpr std::size_t kSize = 1024;
constexpr std::size_t kBins = kSize / 2 + 1;
// The learning pace at full rate: the share of the error taken into the
// filter at each frame, per unit of the reference's power.
constexpr double kPace = 0.5;
// How fast the reference's power per bin is followed: over about ten
// frames.
constexpr double kPowerSmoothing = 0.1;
// How long the canceller remembers a frequency the program played: the
// most power there falls to a thousandth in half a minute. Above a tenth of
// what it remembers, a frequency is not new.
const double kForgetting = std::pow(1e-3, 1.0 / 3000.0);
constexpr double kNew = 10.0;
// Filters made causal each frame (each in turn); the others learn
// unconstrained in between, as most cancellers do, which costs little.
constexpr std::size_t kConstrainedPerFrame = 2;

} // namespace

RoomCanceller::RoomCanceller()
    : m_fft(kSize)
    , m_input(kSize, 0.0)
    , m_inputs(kPartitions, Spectrum(kBins))
    , m_weights(kPartitions, Spectrum(kBins))
    , m_power(kBins, 0.0)
    , m_known(kBins, 0.0)
    , m_sum(kBins)
    , m_time(kSize)
    , m_error(kSize, 0.0)
    , m_errorSpectrum(kBins)
    , m_silentFrames(kPartitions)
{
    static_assert(kFrame + kFrame <= kSize + 1, "a partition's filter must fit the transform");
}

void RoomCanceller::reset()
{
    std::fill(m_input.begin(), m_input.end(), 0.0);
    for (Spectrum &spectrum : m_inputs)
        std::fill(spectrum.begin(), spectrum.end(), 0.0);
    for (Spectrum &weights : m_weights)
        std::fill(weights.begin(), weights.end(), 0.0);
    std::fill(m_power.begin(), m_power.end(), 0.0);
    std::fill(m_known.begin(), m_known.end(), 0.0);
    m_novelty = 0.0;
    m_silentFrames = kPartitions;
    m_rested = true;
}

void RoomCanceller::cancel(std::span<const float> microphone, std::span<const float> reference,
                           std::span<float> residual)
{
    assert(microphone.size() == kFrame && reference.size() == kFrame && residual.size() == kFrame);
    const bool silent = std::all_of(reference.begin(), reference.end(),
                                    [](float sample) { return sample == 0.0f; });
    m_silentFrames = silent ? m_silentFrames + 1 : 0;
    // The program has played nothing for the whole tail: nothing of it can
    // still be heard, the filter's inputs are all silence, as they will be
    // when the program plays again, and the microphone is the musician.
    m_rested = m_silentFrames > kPartitions;
    m_novelty = 0.0;
    if (m_rested) {
        std::copy(microphone.begin(), microphone.end(), residual.begin());
        return;
    }

    std::copy(m_input.begin() + kFrame, m_input.end(), m_input.begin());
    std::transform(reference.begin(), reference.end(), m_input.end() - kFrame,
                   [](float sample) { return static_cast<double>(sample); });
    m_newest = (m_newest + 1) % kPartitions;
    Spectrum &newest = m_inputs[m_newest];
    m_fft.forward(m_input, newest);
    double power = 0.0;
    double novel = 0.0;
    for (std::size_t k = 0; k < kBins; ++k) {
        m_power[k] += kPowerSmoothing * (std::norm(newest[k]) - m_power[k]);
        // A string's ringing, not the click of its pluck: the power as
        // smoothed over several frames.
        const double now = m_power[k];
        power += now;
        if (now > kNew * m_known[k])
            novel += now;
        m_known[k] = std::max(now, m_known[k] * kForgetting);
    }
    m_novelty = power > 0.0 ? novel / power : 0.0;

    // The echo: each partition's filter on the reference as it was that
    // many frames ago.
    std::fill(m_sum.begin(), m_sum.end(), 0.0);
    for (std::size_t p = 0; p < kPartitions; ++p) {
        const Spectrum &input = m_inputs[(m_newest + kPartitions - p) % kPartitions];
        const Spectrum &weights = m_weights[p];
        for (std::size_t k = 0; k < kBins; ++k)
            m_sum[k] += input[k] * weights[k];
    }
    m_fft.inverse(m_sum, m_time);
    const double scale = 1.0 / static_cast<double>(kSize);
    for (std::size_t i = 0; i < kFrame; ++i) {
        const double echo = m_time[kSize - kFrame + i] * scale;
        const double left = static_cast<double>(microphone[i]) - echo;
        m_error[kSize - kFrame + i] = left;
        residual[i] = static_cast<float>(left);
    }
}

void RoomCanceller::learn(double rate)
{
    if (m_rested || !(rate > 0.0))
        return;
    m_fft.forward(m_error, m_errorSpectrum);
    // Normalised per bin by the reference's power there, over the whole
    // tail, with a floor far below any sound played, so that a bin the
    // reference leaves empty learns nothing from noise.
    double mean = 0.0;
    for (const double power : m_power)
        mean += power;
    mean /= static_cast<double>(kBins);
    const double floor = 1e-4 * mean + 1e-12;
    const double pace = std::min(rate, 1.0) * kPace / static_cast<double>(kPartitions);
    for (std::size_t k = 0; k < kBins; ++k)
        m_errorSpectrum[k] *= pace / (m_power[k] + floor);
    for (std::size_t p = 0; p < kPartitions; ++p) {
        const Spectrum &input = m_inputs[(m_newest + kPartitions - p) % kPartitions];
        Spectrum &weights = m_weights[p];
        for (std::size_t k = 0; k < kBins; ++k)
            weights[k] += std::conj(input[k]) * m_errorSpectrum[k];
    }
    for (std::size_t i = 0; i < kConstrainedPerFrame; ++i) {
        constrain(m_constrained);
        m_constrained = (m_constrained + 1) % kPartitions;
    }
}

void RoomCanceller::constrain(std::size_t partition)
{
    // A partition's filter spans one frame of lags; what its unconstrained
    // learning put beyond them is the circular transform's wrap, not echo.
    Spectrum &weights = m_weights[partition];
    m_fft.inverse(weights, m_time);
    const double scale = 1.0 / static_cast<double>(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        m_time[i] = i < kFrame ? m_time[i] * scale : 0.0;
    m_fft.forward(m_time, weights);
}

} // namespace echo
