// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Why a sound was not heard, as a sound output or stream reports it; the
// words for the user are the program's (soundFailureWords), not the plugin's.
enum class SoundFailure {
    NoOutput, // no plugin, no sound server, or the server refused the sound
    NoAnswer, // the server took the connection and did not answer in time
    CutOff,   // the server went away while the sound played
};

// The words on a failure, with what the user may check.
QString soundFailureWords(SoundFailure failure);
