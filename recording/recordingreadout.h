// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A recording heard as the Practice window hears the microphone: the same
// tracker (pitch::Tracker) and the same readout (pitch::Readout), a reading
// every hundredth of a second of sound.

#include <functional>
#include <optional>

namespace recording {

class SoundFile;

// What the readout shows at a moment of the recording.
struct Shown {
    double time = 0.0;               // seconds from the recording's start
    std::optional<double> frequency; // Hz; none while nothing pitched is heard
    bool moving = false;             // the pitch glides or runs, and is shown as it is now
    // The pitch as the Practice window's trace draws it, reading by reading
    // (pitch::Reading::frequency); 0 where nothing pitched was heard.
    double heard = 0.0;
};

// Reads the whole recording and tells what the readout shows at each
// reading, in order; false where the file turned out to be damaged on the
// way (its error() says how; what was read until then was told).
bool readRecording(SoundFile &file, const std::function<void(const Shown &)> &onShown);

} // namespace recording
