// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The sound of an interval, as samples: standard C++ only, so that it can be
// tested without a sound card. The window makes the samples when Play is
// chosen and hands them to the sound output.

#include <string>
#include <vector>

namespace synth {

// Tones outside this range are not played: below it they are a rumble, above
// it a squeal that many ears and speakers do not render as a pitch.
inline constexpr double kLowest = 20.0;
inline constexpr double kHighest = 16000.0;

// Mono samples in [-1, 1], or no samples and the reason in plain words.
struct Sound {
    std::vector<float> samples;
    std::string reason;
};

// Why the interval of `ratio` from `sa` would not be played, in plain words;
// empty when it would.
std::string reasonNotToPlay(float ratio, double sa);

// Why the interval of `ratio` against its equal-tempered neighbour
// (`equalTemperedRatio`) from `sa` would not be played: the interval's own
// tone, or else the neighbour's, that lies out of range; empty when it would.
std::string reasonNotToPlayAgainstEqualTemperament(float ratio, double equalTemperedRatio,
                                                   double sa);

// Sa, then the interval's tone (Sa times the ratio), then both together;
// about two seconds in all. A ratio below 1 sounds downward.
Sound playInterval(float ratio, double sa, int sampleRate);

// The interval as a dyad with Sa, then the equal-tempered interval nearest to
// it (`equalTemperedRatio`, 2 to the power of its semitones / 12) as a dyad
// with Sa, so that the difference between the two can be heard.
Sound playAgainstEqualTemperament(float ratio, double equalTemperedRatio, double sa,
                                  int sampleRate);

// Tones one after another, Sa times each ratio in turn, each for `seconds`
// (an aaroh or an avaroh at the musician's pace); nothing, and why, where any
// of them lies out of range.
Sound playSequence(const std::vector<double> &ratios, double sa, double seconds, int sampleRate);

// One tone alone for `seconds`: Sa, to check it.
Sound playTone(double frequency, double seconds, int sampleRate);

} // namespace synth
