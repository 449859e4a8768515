// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "synth/tanpura.h"

#include <QString>

// The drone as the musician sets it, kept with Sa in the user's settings
// ($XDG_CONFIG_HOME/veltrane/veltrane.conf, group [Drone]): the first
// string (Pa, Ma, Ni, or the lower Sa), the cycle's length and the volume.
struct DroneChoices {
    synth::FirstString firstString = synth::FirstString::Pa;
    double cycleSeconds = 4.0;
    int volumePercent = 50;

    friend bool operator==(const DroneChoices &, const DroneChoices &) = default;
};

// The choices as the settings keep them. A stored value that is not a first
// string, not a cycle of 3 to 8 seconds, or not a volume of 0 to 100 (per
// cent) gives the default, and `notice` says so; a missing one gives the
// default silently. Reading never writes: the file is left as it is until the
// musician chooses again.
struct DroneSettings {
    DroneChoices choices;
    QString notice; // why a stored value was set aside; empty when none was

    static DroneSettings load();
    // Keeps new choices; empty when they were kept, else why not, for the
    // user.
    static QString save(const DroneChoices &choices);
    // How a first string is kept and named: "Pa", "Ma", "Ni", "Sa".
    static QString name(synth::FirstString first);
};
