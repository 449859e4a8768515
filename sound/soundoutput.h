// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundfailure.h"

#include <functional>
#include <memory>
#include <vector>

// A one-shot sound output: plays a sound made in advance, once, and lets the
// sound device idle between plays. Each owner has one of its own (see
// SoundFactory), so one's stop() never touches another's sound.
//
// Its promise about failures, which its owner relies on and does not check
// again: `failed` is called on the thread that called play(), at most once
// per play, and never after stop(), a newer play(), or the output's
// destruction. A play that is not sounding within 2 s of play() has failed,
// and is told so then.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    // Mono samples in [-1, 1], shared: a sound played again is not copied.
    using Samples = std::shared_ptr<const std::vector<float>>;
    using Failed = std::function<void(SoundFailure failure)>;

    // Starts playing `samples` at `sampleRate` and returns at once; what
    // still sounds stops first. When no sound can be made, or the sound is
    // cut off, `failed` says why.
    virtual void play(Samples samples, int sampleRate, Failed failed) = 0;
    // Stops what sounds, at once.
    virtual void stop() = 0;
};
