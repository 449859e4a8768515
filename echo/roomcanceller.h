// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Takes what the program itself plays out of what the microphone hears: an
// adaptive filter fed with the program's own sound (the reference) learns
// how that sound reaches the microphone through the room (its delay, up to
// the filter's tail, and the room's echoes within it), and its estimate of
// the echo is subtracted; what is left is the musician.
//
// It is the frequency-domain adaptive filter that echo cancellers are made
// of (a partitioned block filter, overlap-save, normalised per frequency),
// with one thing of its own: it learns only as fast as the caller lets it,
// frame by frame. A canceller that learns all the time, as general-purpose
// ones do, learns the musician too wherever the voice shares a frequency
// with the drone (Sa sung over the drone's Sa: the commonest note of all),
// and takes part of the voice out with the echo, a few cents' worth of its
// pitch. This one is told to hold still while the musician sings.
//
// Frames are a hundredth of a second at 48 kHz, as the pitch is read. Made
// before any sound, it allocates nothing as it runs. Standard C++ only.

#include "pitch/fft.h"

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace echo {

class RoomCanceller
{
public:
    static constexpr int kRate = 48000;
    static constexpr std::size_t kFrame = 480;
    // How long after its reference an echo may come and still be taken out:
    // a room's delay and most of its reverberation.
    static constexpr std::size_t kPartitions = 40; // 0.4 s

    RoomCanceller();

    // The echo in one frame (kFrame samples) of the microphone, from the
    // reference heard at the same moments: writes the microphone with the
    // echo taken out to `residual`. Learns nothing yet.
    void cancel(std::span<const float> microphone, std::span<const float> reference,
                std::span<float> residual);
    // Learns from the frame just cancelled, at `rate` (0 to 1) of the full
    // pace: 1 while nobody sings, less while someone may, 0 while they do.
    void learn(double rate);

    // How much of the last frame's reference lay at frequencies the
    // canceller has not heard the program play lately (in the last half
    // minute or so), as a share of its power: where it has not heard them,
    // it has not learnt how they reach the microphone either.
    double novelty() const { return m_novelty; }

    // Forgets the room: the next frame is learnt from nothing.
    void reset();

private:
    using Spectrum = std::vector<std::complex<double>>;

    void constrain(std::size_t partition);

    pitch::RealFft m_fft;
    std::vector<double> m_input;    // the reference's last FFT-size samples
    std::vector<Spectrum> m_inputs; // their spectra, a ring of the last frames
    std::vector<Spectrum> m_weights;
    std::vector<double> m_power; // the reference's power per bin, smoothed
    std::vector<double> m_known; // the most it had per bin lately
    double m_novelty = 0.0;
    Spectrum m_sum;
    std::vector<double> m_time;
    std::vector<double> m_error;
    Spectrum m_errorSpectrum;
    std::size_t m_newest = 0;      // the ring's newest spectrum
    std::size_t m_constrained = 0; // the partition whose filter is made causal next
    // Frames in a row whose reference was silent: once the tail has passed
    // through them, the canceller has nothing to take out, and rests.
    std::size_t m_silentFrames;
    bool m_rested = true; // the last frame was not worked out
};

} // namespace echo
