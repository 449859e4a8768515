// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The swaras of a raga, a thaat or the 22 shrutis printed at Sa, `veltrane
// --swaras bhairav [--sa 220]`, as the Swaras window shows them: what it is,
// its aaroh and avaroh, Sa, and the table lined up for a terminal, at the
// shrutis the musician keeps for it. Needs no display.
struct CommandLineSwaras {
    QString text;  // for the standard output
    QString error; // for the standard error: why a name was not found, the names known
    int status = 0;

    // `name` as musicians type it; Sa's frequency and its name.
    static CommandLineSwaras of(const QString &name, double sa, const QString &saName);
};
