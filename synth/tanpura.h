// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// A tanpura drone on Sa, as a stream of samples: standard C++ only.
//
// Four strings are plucked in turn, in a steady cycle, each ringing on into
// the next: the first on Pa of the lower octave (or Ma, Ni or the lower Sa,
// for ragas without Pa), then two on Sa, then one on the lower Sa, after
// which the cycle rests for two plucks' time before it begins again.
//
// render() is made to run on a sound library's thread: it never allocates,
// locks, or waits, and it takes blocks of any size. Nothing else in the class
// is safe to call from another thread at the same time: a caller that retunes
// from elsewhere hands the tuning over itself.

#include "synth/tanpurastring.h"

#include <array>
#include <cstddef>

namespace synth {

enum class FirstString { Pa, Ma, Ni, LowerSa };

struct TanpuraTuning {
    double sa = 261.63;                        // Hz
    FirstString firstString = FirstString::Pa; // the first string plucked
    double cycleSeconds = 4.0;                 // from one pluck of the first string to the next
    double volume = 0.5;                       // 0 to 1; at 1 about as loud as a Play
};

inline constexpr double kShortestCycle = 3.0;
inline constexpr double kLongestCycle = 8.0;

inline constexpr std::size_t kTanpuraStrings = 4;

// Each string's pitch as a multiple of Sa, in the order they are plucked:
// Pa of the lower octave is 3/4, Ma 2/3, Ni 15/16 and the lower Sa 1/2.
std::array<double, kTanpuraStrings> stringRatios(FirstString first);

class Tanpura
{
public:
    // Makes room for all it will ever need: render() never allocates. The
    // first pluck sounds at the first sample rendered.
    explicit Tanpura(int sampleRate);

    // The pitches, the first string and the cycle take effect at the next
    // pluck (the strings still ringing on the old Sa are damped then); the
    // volume at once, eased in over a few milliseconds. A cycle or a volume
    // out of range is taken as the nearest in range; a Sa that is no
    // frequency (not above zero) leaves Sa as it was.
    void setTuning(const TanpuraTuning &tuning);
    [[nodiscard]] const TanpuraTuning &tuning() const { return m_pending; }

    // Silences every string; the next sample rendered begins a new cycle.
    void restart();

    // Writes the next `count` samples (mono, within [-1, 1]) to out.
    void render(float *out, std::size_t count);

    // Partials still worked out, over all strings (for the benchmark).
    [[nodiscard]] std::size_t partialsAtWork() const;

private:
    void makeBlock();
    void pluck();

    std::array<TanpuraString, kTanpuraStrings> m_strings;
    std::array<double, kTanpuraStrings> m_plucked{}; // each string's frequency at its last pluck
    std::array<float, kBlockSamples> m_block{};
    std::size_t m_blockUsed = kBlockSamples; // samples of m_block already rendered
    TanpuraTuning m_pending;                 // the tuning set
    TanpuraTuning m_sounding;                // the tuning the last pluck took
    double m_rate;
    double m_untilPluck = 0.0; // samples from the block's start to the next pluck
    std::size_t m_nextString = 0;
    double m_volume = 0.0; // where the eased volume stands
    double m_volumeStep;   // the most it moves in a block
};

} // namespace synth
