// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The 22 shrutis as a musician names them, the same in the answer's words,
// on the command line and in the Practice window. A shruti that is a
// swara's own ratio (calc/swaras.h) is that swara: "shruti 10 of 22: Ma,
// 4/3". The other of its pair is named by the comma it lies from the swara:
// "shruti 11 of 22: 27/20, Ma raised by a comma, 81/80".

#include "calc/shrutis.h"

#include <QString>

#include <optional>

// "shruti 10 of 22: Ma, 4/3", "shruti 2 of 22: 256/243, Komal Re lowered by
// a comma, 81/80".
QString shrutiName(const calc::Shruti &shruti);

// Where a pitch or an interval lies among the shrutis, brought into the
// octave: the nearest with the offset from it, and the two it lies between.
struct ShrutiPlace {
    calc::Shruti nearest;
    double offset; // cents, + where it lies above the nearest
    calc::Shruti below;
    calc::Shruti above; // Sa above Ni's higher shruti, at the octave's top
};
// None for cents that are no number.
std::optional<ShrutiPlace> shrutiPlace(double cents);

// "between shruti 10 (4/3) and 11 (27/20)".
QString shrutiBetween(const ShrutiPlace &place);
