// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What the sound plugin offers: a factory of outputs and streams, each made
// for one owner, who destroys it while the application still runs. The
// plugin is loaded on first use (see soundplugin.h), so that start-up never
// maps the audio library that most runs never use.
//
// A new kind of stream gets an interface of its own in sound/, a method here
// that makes one, and a class of its own in the plugin; the version in the
// interface id goes up with every change here, so that a program never loads
// a plugin built for another.

#include "sound/playedsound.h"
#include "sound/soundinput.h"
#include "sound/soundoutput.h"
#include "sound/streamoutput.h"

#include <QtPlugin>

#include <memory>

class SoundFactory
{
public:
    virtual ~SoundFactory() = default;

    // A one-shot output, for sounds made in advance (Play, Sound Sa).
    virtual std::unique_ptr<SoundOutput> newOutput() const = 0;
    // A continuous output, for samples made as they play (the drone).
    virtual std::unique_ptr<StreamOutput> newStream() const = 0;
    // A record stream from a microphone, for the Practice window.
    virtual std::unique_ptr<SoundInput> newInput() const = 0;
    // What every output and stream of this factory plays, and when it is
    // heard: the reference that the listener takes out of what it hears.
    virtual const PlayedSound &played() const = 0;
};

#define SoundFactory_iid "org.example.Veltrane.SoundFactory/4"
Q_DECLARE_INTERFACE(SoundFactory, SoundFactory_iid)
