// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Sa as the user's settings keep it, in the user's own file and no other
// ($XDG_CONFIG_HOME/veltrane/veltrane.conf, or ~/.config/...; no
// organisation or system file is read): its frequency and the reference
// pitch for A4 that it was chosen at. The cents never depend on it.
//
// A missing file or value gives the default without a word: nothing was set
// yet. A file that cannot be read, or a value that is not a number or out of
// range, gives the default, and `notice` says so. Reading never writes: the
// file is left as it is, keys this version does not know included, until
// the user sets Sa again.
struct SaSettings {
    double frequency;
    double reference;
    QString notice; // why a stored value was set aside; empty when none was

    static SaSettings load();
    // Keeps a new Sa; empty when it was kept, else why not, for the user.
    static QString save(double frequency, double reference);
};
