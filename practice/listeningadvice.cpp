// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/listeningadvice.h"

#include <algorithm>

namespace practice {

namespace {

// Under this (mean square, -70 dB below full scale: the pitch tracker's
// own threshold of silence) nothing can be read. A microphone that is on
// hears a room's own hiss above it.
constexpr double kReadable = 1e-7;
// For this long (in tenths of a second), the microphone is taken to be
// muted or turned down, not merely waiting for a voice.
constexpr int kQuietTenths = 30;
// Drowned for three tenths more than not, a voice is drowned; told until
// it has not been for a second.
constexpr int kDrownedTold = 3;
constexpr int kDrownedMost = 10;

} // namespace

ListeningAdvice::Advice ListeningAdvice::heard(double meanSquare, bool drowned)
{
    m_quietTenths = meanSquare < kReadable ? m_quietTenths + 1 : 0;
    m_drownedTenths = std::clamp(m_drownedTenths + (drowned ? 1 : -1), 0, kDrownedMost);
    if (m_quietTenths >= kQuietTenths)
        m_advice = Advice::TooQuiet;
    else if (m_drownedTenths >= kDrownedTold ||
             (m_advice == Advice::DroneLouder && m_drownedTenths > 0))
        m_advice = Advice::DroneLouder;
    else
        m_advice = Advice::None;
    return m_advice;
}

} // namespace practice
