// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "raga/scale.h"

#include <QString>

// What the Swaras window keeps in the user's settings file
// ($XDG_CONFIG_HOME/veltrane/veltrane.conf), and nothing else:
//  - [Swaras] choice: the raga, thaat or set chosen last ("bhairav",
//    "kalyan-thaat", "shrutis"), and pace: the aaroh's and the
//    avaroh's pace, in swaras a minute (30 to 240);
//  - [Shrutis] the shruti the musician chose for a swara of a raga or
//    thaat, as its ratio: "bhairav\komal-re=16/15".
// A missing value gives the default without a word. A value that is none of
// the choices (a name no raga has, a pace out of range, a ratio that is
// neither of the swara's shrutis) gives the default, and `notice` says so;
// the file is left as it is until the musician chooses again.
struct SwarasSettings {
    static constexpr int kSlowest = 30;
    static constexpr int kFastest = 240;
    static constexpr int kDefaultPace = 60;

    raga::Choice choice;
    int pace = kDefaultPace;
    QString notice; // why a stored value was set aside; empty when none was

    static SwarasSettings load();
    // Each keeps one choice; empty when it was kept, else why not.
    static QString saveChoice(const raga::Scale &scale);
    static QString savePace(int pace);

    // A scale's shrutis: its usual ones, but where the musician chose the
    // other; `notice` (if given) gets why a stored one was set aside.
    static raga::Tuning loadTuning(const raga::Scale &scale, QString *notice);
    static QString saveShruti(const raga::Scale &scale, int step, int shruti);
};
