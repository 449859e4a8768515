// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What the player asks of a sound output. The output itself is a plugin that
// is loaded on the first Play, so that start-up never maps the audio
// library (PulseAudio's client) that most runs never use.

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <vector>

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    // Mono samples in [-1, 1], shared: a sound played again is not copied.
    using Samples = std::shared_ptr<const std::vector<float>>;

    // Starts playing `samples` at `sampleRate` and returns at once; what
    // still sounds stops first. When no sound can be made, `failed`
    // is called with a message for the user, on the thread that called
    // play(), within a second, and never after stop() or a newer play().
    virtual void play(Samples samples, int sampleRate,
                      std::function<void(const QString &)> failed) = 0;
    // Stops what sounds, at once.
    virtual void stop() = 0;
};

#define SoundOutput_iid "org.example.Veltrane.SoundOutput/3"
Q_DECLARE_INTERFACE(SoundOutput, SoundOutput_iid)
