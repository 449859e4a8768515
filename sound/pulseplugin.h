// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundfactory.h"

#include <QObject>

// The sound plugin's root object: makes each output and stream on
// PulseAudio's client library, for the desktop's sound server (PulseAudio,
// or PipeWire's PulseAudio service). What it makes belongs to the caller;
// it keeps only the note of what they all play (PlayedSound), for the
// listener to take out of what it hears.
class PulsePlugin : public QObject, public SoundFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundFactory_iid)
    Q_INTERFACES(SoundFactory)

public:
    std::unique_ptr<SoundOutput> newOutput() const override;
    std::unique_ptr<StreamOutput> newStream() const override;
    std::unique_ptr<SoundInput> newInput() const override;
    const PlayedSound &played() const override { return *m_played; }

private:
    // Written by the outputs' threads, through the tracks they claim.
    std::unique_ptr<PlayedSound> m_played = std::make_unique<PlayedSound>();
};
