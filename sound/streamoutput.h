// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A continuous sound output: plays samples made as the server asks for them
// (a SampleSource, the tanpura drone), for as long as it is left playing, and
// holds its stream at the server only for that time. Each owner has one of
// its own (see SoundFactory).
//
// Its promise about failures, as SoundOutput's: `failed` is called on the
// thread that called start(), at most once per start, and never after
// stop(), a newer start(), or the output's destruction. A stream that is not
// playing within 2 s of start(), or that the server stops asking samples of
// for 2 s, has failed, and is told so then.

#include "sound/samplesource.h"
#include "sound/soundfailure.h"

#include <functional>
#include <memory>

class StreamOutput
{
public:
    virtual ~StreamOutput() = default;

    using Failed = std::function<void(SoundFailure failure)>;

    // Starts playing `source` at `sampleRate` (mono) and returns at once;
    // what still sounds stops first. From now until stop(), the sound
    // library's thread calls the source's render(), and it holds the
    // source until then.
    virtual void start(std::shared_ptr<SampleSource> source, int sampleRate, Failed failed) = 0;
    // Stops at once, whatever the server still holds; the source is no
    // longer called once it returns.
    virtual void stop() = 0;
};
