// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "echo/echocanceller.h"

#include <speex/speex_echo.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace echo {

namespace {

constexpr auto kTail = static_cast<std::size_t>(EchoCanceller::kTailSeconds * EchoCanceller::kRate);
constexpr std::size_t kTailFrames = kTail / EchoCanceller::kFrame + 1;

short toShort(float sample)
{
    return static_cast<short>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

EchoCanceller::EchoCanceller()
    : m_state(speex_echo_state_init(static_cast<int>(kFrame), static_cast<int>(kTail)))
    , m_microphone(kFrame)
    , m_reference(kFrame)
    , m_out(kFrame)
    , m_silentFrames(kTailFrames + 1)
{
    int rate = kRate;
    speex_echo_ctl(m_state, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
}

EchoCanceller::~EchoCanceller() { speex_echo_state_destroy(m_state); }

void EchoCanceller::reset()
{
    speex_echo_state_reset(m_state);
    m_silentFrames = kTailFrames + 1;
}

void EchoCanceller::cancel(std::span<const float> microphone, std::span<const float> reference,
                           std::span<float> residual)
{
    assert(microphone.size() == kFrame && reference.size() == kFrame && residual.size() == kFrame);
    const bool silent = std::all_of(reference.begin(), reference.end(),
                                    [](float sample) { return sample == 0.0f; });
    m_silentFrames = silent ? m_silentFrames + 1 : 0;
    // The program has played nothing for the whole tail: nothing of it can
    // still be heard, and the canceller's memory of the reference is
    // silence already, as it will be when the program plays again.
    if (m_silentFrames > kTailFrames) {
        std::copy(microphone.begin(), microphone.end(), residual.begin());
        return;
    }
    std::transform(microphone.begin(), microphone.end(), m_microphone.begin(), toShort);
    std::transform(reference.begin(), reference.end(), m_reference.begin(), toShort);
    speex_echo_cancellation(m_state, m_microphone.data(), m_reference.data(), m_out.data());
    for (std::size_t i = 0; i < kFrame; ++i) {
        const float echo = static_cast<float>(m_microphone[i] - m_out[i]) / 32767.0f;
        residual[i] = microphone[i] - echo;
    }
}

} // namespace echo
