// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "drone/tanpurasource.h"

TanpuraSource::TanpuraSource(int sampleRate, const synth::TanpuraTuning &tuning)
    : m_tanpura(sampleRate)
    , m_tuning(tuning)
{
    // The tuning is set directly before any stream renders; m_tuning holds the same tuning but is
    // not taken.
    m_tanpura.setTuning(tuning);
    m_tanpura.restart();
}

void TanpuraSource::retune(const synth::TanpuraTuning &tuning) { m_tuning.publish(tuning); }

void TanpuraSource::render(float *out, std::size_t count)
{
    synth::TanpuraTuning tuning;
    // take() succeeds only when a tuning was published after the last one taken; otherwise the
    // tanpura keeps its tuning.
    if (m_tuning.take(tuning))
        m_tanpura.setTuning(tuning);
    m_tanpura.render(out, count);
}
