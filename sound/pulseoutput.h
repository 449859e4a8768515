// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/pulseplayback.h"
#include "sound/soundoutput.h"

// Plays sounds made in advance through the desktop's sound server. The sound
// library's thread hands the samples over as the server asks for them, so the
// window's event loop never keeps the sound fed and never waits for the
// server; what it plays is noted in PlayedSound.
//  - A play has a stream of its own, only while it sounds: the stream ends
//    once the server has played its last sample, so the device can idle, and
//    the play is then finished: nothing that befalls the server later is
//    told of it.
//  - A play whose stream the server has not started within 2 s fails, and
//    the next play connects afresh; stop() ends the stream at once, and
//    nothing of an earlier play is told after it (PulsePlayback).
class PulseOutput : public SoundOutput
{
public:
    explicit PulseOutput(PlayedSound &played);

    void play(Samples samples, int sampleRate, Failed failed) override;
    void stop() override;

private:
    struct Play;

    PulsePlayback m_playback;
};
