// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseplugin.h"

#include "sound/pulseoutput.h"

std::unique_ptr<SoundOutput> PulsePlugin::newOutput() const
{
    return std::make_unique<PulseOutput>();
}
