// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseplugin.h"

#include "sound/pulseinput.h"
#include "sound/pulseoutput.h"
#include "sound/pulsestream.h"

std::unique_ptr<SoundOutput> PulsePlugin::newOutput() const
{
    // Every output and stream notes what it plays in the plugin's one PlayedSound, which the
    // plugin owns and must outlive them.
    return std::make_unique<PulseOutput>(*m_played);
}

std::unique_ptr<StreamOutput> PulsePlugin::newStream() const
{
    return std::make_unique<PulseStream>(*m_played);
}

// An input only records, so it takes no PlayedSound.
std::unique_ptr<SoundInput> PulsePlugin::newInput() const { return std::make_unique<PulseInput>(); }
