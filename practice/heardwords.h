// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What the Practice window says about a pitch heard, in cents from Sa: its
// cents, the shruti and swara it lies nearest, how far it lies from the
// interval on display, its frequency; and the swaras up the side of the
// trace. Standard C++ only, so that it is tested as calc/ is.

#include "calc/shrutis.h"

#include <string>
#include <string_view>
#include <vector>

namespace practice {

// Cents to a tenth, signed, with a true minus sign: "+698.3", "\u22123.7",
// "+0.0"; empty for what is no number.
std::string signedTenths(double cents);

// The shruti of the 22 nearest a pitch, in whatever octave it lies.
struct ShrutiPlace {
    calc::Shruti shruti;
    int octave = 0;      // 0 from Sa up to Tar Sa, -1 the octave below, 1 above
    double offset = 0.0; // cents, + where the pitch lies above the shruti
};
ShrutiPlace nearestShruti(double centsFromSa);

// "Pa \u22123.7", "Tar Sa +1.2", "Mandra Komal Ni +0.4"
std::string swaraWords(const ShrutiPlace &place);
// "shruti 14 of 22, 3/2", "shruti 8 of 22, the lower Ga, 5/4"
std::string shrutiWords(const ShrutiPlace &place);

// How far a pitch lies from the target, both in cents from Sa: from the
// target in whichever octave is nearest, since a singer may well aim at it an
// octave down.
struct FromTarget {
    double offset = 0.0; // within half an octave either way
    int octaves = 0;     // + where the pitch sang the target octaves above it
};
FromTarget fromTarget(double centsFromSa, double targetCents);
// "+3.2 cents from 5/4", "\u22121.0 cents from 3/2, an octave below"
std::string fromTargetWords(const FromTarget &from, std::string_view targetName);

// "207.45 Hz"
std::string hertzWords(double frequency);

// A swara's line up the side of the trace: Sa Re Ga Ma Pa Dha Ni at their
// just places (1/1, 9/8, 5/4, 4/3, 3/2, 5/3, 15/8), "Sa'" an octave above Sa,
// "Pa," an octave below Pa, as notation written on one line marks them.
struct SwaraLine {
    double cents;
    std::string label;
    bool sa; // Sa of some octave: drawn stronger
};
// The lines from `low` to `high` cents from Sa.
std::vector<SwaraLine> swaraLines(double low, double high);

} // namespace practice
