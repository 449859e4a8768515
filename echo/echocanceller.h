// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Takes what the program itself plays out of what the microphone hears: an
// adaptive echo canceller (libspeexdsp's, as PulseAudio's own echo-cancel
// module uses), fed with the program's own sound as its reference. It learns
// how that sound reaches the microphone through the room (its delay, up to
// the canceller's tail, and the room's echoes within it) and subtracts its
// estimate; what is left is the musician. It tells apart, as it learns, the
// echo that follows the reference from a voice that does not, so that it
// goes on learning while the musician sings.
//
// Frames are a hundredth of a second at 48 kHz, as the pitch is read. The
// canceller's own work is in 16-bit samples; the estimate it makes is taken
// from the microphone's own float samples.

#include <cstddef>
#include <span>
#include <vector>

struct SpeexEchoState_;

namespace echo {

class EchoCanceller
{
public:
    static constexpr int kRate = 48000;
    static constexpr std::size_t kFrame = 480;
    // How long after its reference an echo may come and still be taken out:
    // a room's delay and most of its reverberation.
    static constexpr double kTailSeconds = 0.4;

    EchoCanceller();
    ~EchoCanceller();
    EchoCanceller(const EchoCanceller &) = delete;
    EchoCanceller &operator=(const EchoCanceller &) = delete;

    // One frame (kFrame samples each) of the microphone and of the
    // reference, heard at the same moments; writes the microphone with the
    // echo taken out to `residual`.
    void cancel(std::span<const float> microphone, std::span<const float> reference,
                std::span<float> residual);

    // Forgets the room: the next frame is learnt from nothing.
    void reset();

private:
    SpeexEchoState_ *m_state;
    std::vector<short> m_microphone;
    std::vector<short> m_reference;
    std::vector<short> m_out;
    // Frames in a row whose reference was silent: once the tail has passed
    // through them, the canceller has nothing to take out, and rests.
    std::size_t m_silentFrames;
};

} // namespace echo
