// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The tanpura as a stream's samples: the sound library's thread renders it,
// and the GUI thread retunes it without a lock, the new tuning taken up at
// the next piece rendered (and heard from the next pluck).

#include "sound/latestvalue.h"
#include "sound/samplesource.h"
#include "synth/tanpura.h"

class TanpuraSource : public SampleSource
{
public:
    // Makes all it needs now: rendering never allocates. The first sample
    // rendered is the first pluck's.
    TanpuraSource(int sampleRate, const synth::TanpuraTuning &tuning);

    // From the GUI thread, while a stream plays.
    void retune(const synth::TanpuraTuning &tuning);

    // From the sound library's thread.
    void render(float *out, std::size_t count) override;

private:
    synth::Tanpura m_tanpura; // the library thread's alone
    LatestValue<synth::TanpuraTuning> m_tuning;
};
