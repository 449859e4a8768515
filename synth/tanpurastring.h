// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// One string of a tanpura, as samples: standard C++ only.
//
// The string is a bank of partials, each with an envelope of its own, at
// exact multiples of the string's frequency. What makes it a tanpura and not
// an organ is the jawari, the broad curved bridge that the string grazes as it
// swings: it throws energy up into the higher partials, and the band it
// favours slides slowly down the harmonics as the swing narrows. Here that is
// a formant-like emphasis that blooms just after the pluck and then sweeps
// from about the 20th harmonic down to the 5th over a few seconds, so each
// upper partial swells and fades in turn over the long decay.
//
// Each partial turns as a phasor. Within a block the phasor turns in single
// precision, the processor taking eight partials at once; at every block's
// start it is set afresh from a double-precision phasor, so that no rounding
// builds up and every partial keeps its harmonic to far below a hundredth of
// a cent, however long the string rings.

#include <cstddef>
#include <memory>

namespace synth {

// Samples are made in blocks of this many: envelopes are worked out once a
// block and followed linearly within it, and a pluck starts on a block's
// first sample (its attack is that first block, 1.3 ms at 48 kHz).
inline constexpr std::size_t kBlockSamples = 64;

class TanpuraString
{
public:
    // Makes room for everything the string will ever need: adding blocks
    // never allocates.
    explicit TanpuraString(double sampleRate);
    ~TanpuraString();
    TanpuraString(const TanpuraString &) = delete;
    TanpuraString &operator=(const TanpuraString &) = delete;
    TanpuraString(TanpuraString &&other) noexcept;
    TanpuraString &operator=(TanpuraString &&other) noexcept;

    // Plucks the string at `frequency` (Hz), from the next block on. What
    // still rings from the last pluck is damped within kRepluckSeconds, as a
    // finger that plucks a string stops it first; plucks come at least that
    // far apart. `level` is the pluck's loudness as it starts (the root mean
    // square of its samples).
    void pluck(double frequency, float level);
    // Lets what rings die away within `seconds` (silenced, smoothly).
    void damp(double seconds);
    // Silences the string at once.
    void silence();

    // Adds the next kBlockSamples samples of the string to `block`.
    void addBlock(float *block);

    // Whether any vibration of the string is still heard.
    [[nodiscard]] bool ringing() const;
    // How many partials are still worked out (for the benchmark: the cost of
    // a block follows it).
    [[nodiscard]] std::size_t partialsAtWork() const;

    // The most partials a pluck has, and the highest partial it sounds: above
    // these a tanpura's sound holds little, and the cost stays bounded for a
    // low Sa.
    static constexpr std::size_t kMaxPartials = 64;
    static constexpr double kHighestPartial = 7000.0;

    static constexpr double kRepluckSeconds = 0.030;

private:
    struct Vibration; // one pluck's partials and envelopes
    struct State;

    std::unique_ptr<State> m_state;
};

} // namespace synth
