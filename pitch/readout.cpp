// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/readout.h"

namespace pitch {

void Readout::add(const Reading &reading)
{
    // A count of sound that starts again goes on from where the last left
    // off, a reading's worth later.
    if (m_lastTime >= 0.0 && reading.time <= m_lastTime)
        m_offset = m_soundTime + 1.0 / kReadingsPerSecond - reading.time;
    m_lastTime = reading.time;
    m_soundTime = reading.time + m_offset;
    if (reading.pitched) {
        m_pitchedAt = m_soundTime;
        m_pitched = reading.steady;
        m_moving = reading.moving;
    }
}

void Readout::clear() { *this = Readout(); }

std::optional<double> Readout::note() const
{
    if (!m_pitchedAt || m_soundTime - *m_pitchedAt > kHoldSeconds)
        return std::nullopt;
    return m_pitched;
}

} // namespace pitch
