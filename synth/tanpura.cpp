// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "synth/tanpura.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace synth {

namespace {

// How loud each pluck starts (the root mean square of its samples) at full
// volume. The drone's peaks then stay below kKnee, whatever Sa (the strings'
// phases line up now and then, and a low Sa has the most partials to line up).
constexpr float kStringLevel = 0.065f;

// Above this, a sample is eased towards full scale instead of passing through:
// the drone never leaves [-1, 1]. At the levels above it only ever catches
// what lies beyond the usual.
constexpr float kKnee = 0.9f;

float withinFullScale(float sample)
{
    const float size = std::abs(sample);
    if (size <= kKnee)
        return sample;
    const float eased = kKnee + (1.0f - kKnee) * std::tanh((size - kKnee) / (1.0f - kKnee));
    return std::copysign(eased, sample);
}

// Strings still ringing on an old Sa are damped over this time, once the
// first string on the new Sa is plucked: a musician who retunes stops them.
constexpr double kRetuneDamping = 0.25;

// A change of volume is eased in over this time at most, without a click.
constexpr double kVolumeEasing = 0.020;

// The gaps after each pluck, in parts of the cycle: three even gaps, and a
// rest of two after the lower Sa, as a tanpura is commonly played.
constexpr std::array<double, kTanpuraStrings> kGaps = {1.0, 1.0, 1.0, 2.0};

double gapSeconds(std::size_t string, double cycle)
{
    double parts = 0.0;
    for (const double gap : kGaps)
        parts += gap;
    return cycle * kGaps[string] / parts;
}

} // namespace

std::array<double, kTanpuraStrings> stringRatios(FirstString first)
{
    double ratio = 3.0 / 4.0;
    switch (first) {
    case FirstString::Pa:
        break;
    case FirstString::Ma:
        ratio = 2.0 / 3.0;
        break;
    case FirstString::Ni:
        ratio = 15.0 / 16.0;
        break;
    case FirstString::LowerSa:
        ratio = 0.5;
        break;
    }
    return {ratio, 1.0, 1.0, 0.5};
}

Tanpura::Tanpura(int sampleRate)
    : m_strings{TanpuraString(sampleRate), TanpuraString(sampleRate), TanpuraString(sampleRate),
                TanpuraString(sampleRate)}
    , m_rate(sampleRate)
    , m_volumeStep(static_cast<double>(kBlockSamples) / (kVolumeEasing * sampleRate))
{
    m_sounding = m_pending;
    m_volume = m_pending.volume;
}

void Tanpura::setTuning(const TanpuraTuning &tuning)
{
    if (tuning.sa > 0.0 && std::isfinite(tuning.sa))
        m_pending.sa = tuning.sa;
    m_pending.firstString = tuning.firstString;
    m_pending.cycleSeconds = std::isnan(tuning.cycleSeconds)
                                 ? m_pending.cycleSeconds
                                 : std::clamp(tuning.cycleSeconds, kShortestCycle, kLongestCycle);
    m_pending.volume =
        std::isnan(tuning.volume) ? m_pending.volume : std::clamp(tuning.volume, 0.0, 1.0);
}

void Tanpura::restart()
{
    for (TanpuraString &string : m_strings)
        string.silence();
    m_plucked = {};
    m_blockUsed = kBlockSamples;
    m_untilPluck = 0.0;
    m_nextString = 0;
    m_volume = m_pending.volume;
}

void Tanpura::render(float *out, std::size_t count)
{
    while (count > 0) {
        if (m_blockUsed == kBlockSamples)
            makeBlock();
        const std::size_t n = std::min(count, kBlockSamples - m_blockUsed);
        std::memcpy(out, m_block.data() + m_blockUsed, n * sizeof(float));
        m_blockUsed += n;
        out += n;
        count -= n;
    }
}

void Tanpura::pluck()
{
    const std::size_t string = m_nextString;
    const bool retuned =
        m_pending.sa != m_sounding.sa || m_pending.firstString != m_sounding.firstString;
    m_sounding = m_pending;
    if (retuned) {
        const auto ratios = stringRatios(m_sounding.firstString);
        for (std::size_t s = 0; s < kTanpuraStrings; ++s)
            if (s != string && m_plucked[s] != m_sounding.sa * ratios[s])
                m_strings[s].damp(kRetuneDamping);
    }
    const double frequency = m_sounding.sa * stringRatios(m_sounding.firstString)[string];
    m_strings[string].pluck(frequency, kStringLevel);
    m_plucked[string] = frequency;
    m_untilPluck += gapSeconds(string, m_sounding.cycleSeconds) * m_rate;
    m_nextString = (string + 1) % kTanpuraStrings;
}

void Tanpura::makeBlock()
{
    // A pluck starts on the block's first sample nearest its time, so the
    // cycle keeps its length to the sample, whatever the block.
    if (m_untilPluck < static_cast<double>(kBlockSamples) / 2.0)
        pluck();
    m_untilPluck -= static_cast<double>(kBlockSamples);

    m_block.fill(0.0f);
    for (TanpuraString &string : m_strings)
        string.addBlock(m_block.data());

    const double from = m_volume;
    m_volume = std::clamp(m_pending.volume, m_volume - m_volumeStep, m_volume + m_volumeStep);
    for (std::size_t i = 0; i < kBlockSamples; ++i) {
        const double along = static_cast<double>(i + 1) / static_cast<double>(kBlockSamples);
        m_block[i] =
            withinFullScale(m_block[i] * static_cast<float>(from + (m_volume - from) * along));
    }
    m_blockUsed = 0;
}

std::size_t Tanpura::partialsAtWork() const
{
    std::size_t total = 0;
    for (const TanpuraString &string : m_strings)
        total += string.partialsAtWork();
    return total;
}

} // namespace synth
