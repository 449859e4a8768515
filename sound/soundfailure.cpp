// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/soundfailure.h"

#include <QCoreApplication>

// Gives the user's words for each failure, translated under the "Sound" context so that every
// failure message sits together for translators.
QString soundFailureWords(SoundFailure failure)
{
    switch (failure) {
    case SoundFailure::NoOutput:
        // NoOutput leaves the switch and shares the last return, which also catches any value
        // outside the three named ones, so the function always returns words.
        break;
    case SoundFailure::NoAnswer:
        return QCoreApplication::translate(
            "Sound", "Not played: the sound server does not answer; if this lasts, restart it "
                     "(or log in again)");
    case SoundFailure::CutOff:
        return QCoreApplication::translate("Sound",
                                           "The sound was cut off: the sound server went away");
    }
    return QCoreApplication::translate(
        "Sound", "No sound output found: check that a sound server (PipeWire or PulseAudio) "
                 "runs for this desktop session");
}
