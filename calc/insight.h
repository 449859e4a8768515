// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace calc {

// Where an interval lies against the 12-tone equal-tempered scale, in words
// for both traditions that the help text speaks to: the nearest semitone step
// as a Hindustani swara and as a Western interval name, then the signed offset
// from that step, e.g. "Pa · perfect fifth, +1.96 cents from equal temperament".
// When the ratio value is that of a well-known just interval, a first line
// names it: "5/4 just major third (Ga, lower shruti)". Lines are separated by "\n".
// `cents` is the unrounded value of which the answer field shows two decimals.
std::string intervalInsight(double cents, float ratio);

// The step of the 12-tone equal-tempered scale nearest to an interval, in
// semitones from Sa (negative below it): the step that the words name.
// `cents` is that of a finite float ratio, within +-180000.
int nearestStep(double cents);

// The swara that `step` semitones from Sa reach, with its register: Mandra
// an octave below the middle one and Ati-mandra two below, Tar and Ati-tar
// above. Beyond those the swara stands alone; the Western name counts the
// octaves.
std::string swaraName(std::int64_t step);

// The name of the well-known just interval that a ratio is, as the words
// above give it, named downward below 1: "major whole tone", "just chromatic
// semitone downward"; empty where it is none. From a ratio value, as the
// answer's own is found, or from an exact ratio in lowest terms.
std::string justIntervalName(float ratio);
std::string justIntervalName(std::uint64_t numerator, std::uint64_t denominator);

} // namespace calc
