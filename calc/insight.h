// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace calc {

// Where an interval lies against the 12-tone equal-tempered scale, in words
// for both traditions that the help text speaks to: the nearest semitone step
// as a Hindustani swara and as a Western interval name, then the signed offset
// from that step, e.g. "Pa · perfect fifth, +1.96 cents from equal temperament".
// When the ratio value is that of a well-known just interval, a first line
// names it: "5/4 just major third (Ga)". Lines are separated by "\n".
// `cents` is the unrounded value of which the answer field shows two decimals.
std::string intervalInsight(double cents, float ratio);

// The step of the 12-tone equal-tempered scale nearest to an interval, in
// semitones from Sa (negative below it): the step that the words name.
// `cents` is that of a finite float ratio, within +-180000.
int nearestStep(double cents);

} // namespace calc
