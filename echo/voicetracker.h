// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The pitch of the musician, from the microphone, with the program's own
// sound taken out. Two cancellers hear the microphone and what the program
// played: the room's own (RoomCanceller), which learns only while nobody may
// be singing and so leaves the voice whole, and libspeexdsp's
// (EchoCanceller), which learns all the time and so follows the room at
// once, but learns with it what of a voice shares the drone's frequencies.
// The gate (EchoGate) judges from what the room's canceller leaves whether
// the musician is there, with libspeexdsp's as the witness that it has not
// gone stale, and the pitch tracker reads what the room's canceller left. A
// frame the gate takes for the program's own sound reaches the tracker as
// silence, so that it ends the note there and never reads the drone's
// remains as sung; and a pitch that the program itself plays (Novelty
// knows its spectrum) is shown only where the voice stands well above what
// the canceller leaves.
//
// A frame of the microphone (a hundredth of a second) and of what the
// program played at the same moments gives one reading. Standard C++ only;
// made before any sound, it allocates nothing as it reads.

#include "echo/echocanceller.h"
#include "echo/echogate.h"
#include "echo/novelty.h"
#include "echo/roomcanceller.h"
#include "pitch/tracker.h"

#include <span>
#include <vector>

namespace echo {

class VoiceTracker
{
public:
    static constexpr std::size_t kFrame = EchoCanceller::kFrame;
    static constexpr int kRate = EchoCanceller::kRate;

    struct Frame {
        pitch::Reading reading;
        double level = 0.0; // the microphone's mean square
        EchoGate::Verdict verdict = EchoGate::Verdict::Heard;
    };

    VoiceTracker();

    // One frame of the microphone and of what was played, kFrame samples
    // each.
    Frame read(std::span<const float> microphone, std::span<const float> played);

    // Forgets the note (sound was lost on the way); the room is still known.
    void resetNote();

private:
    EchoCanceller m_canceller;
    RoomCanceller m_room;
    EchoGate m_gate;
    Novelty m_novelty;
    pitch::Tracker m_tracker;
    std::vector<float> m_residual;
    std::vector<float> m_voice;
    std::vector<float> m_silence;
};

} // namespace echo
