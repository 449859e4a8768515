// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class SampleRing;

// Why listening stopped or never began, as a sound input reports it; the
// words for the user are the program's.
enum class ListenFailure {
    NoServer,     // no sound plugin or no sound server, or it refused the stream
    NoMicrophone, // the server has no microphone to record from
    NoAnswer,     // the server took the connection and did not answer in time
    CutOff,       // the server went away while listening
};

// The microphones a server offers. A sink's monitor (what the speakers play)
// is no microphone, and is never among them: recorded, it would hear this
// computer's own sound rather than the musician.
struct Microphones {
    struct Microphone {
        std::string name;        // the server's name for it, kept in the settings
        std::string description; // as the desktop shows it: "Built-in Audio Analog Stereo"
    };
    std::vector<Microphone> all;
    std::string serverDefault; // the name of the server's default, if it is one of them
    std::string recorded;      // the name of the one recorded now, if any

    bool has(const std::string &name) const
    {
        return std::ranges::any_of(
            all, [&name](const Microphone &microphone) { return microphone.name == name; });
    }
};

// A record stream from a microphone of the desktop's sound server. Each
// owner has one of its own (see SoundFactory), and holds the microphone
// only between start() and stop(), so that the desktop shows it in use
// exactly while the program listens.
//
// Its promise: samples go into the ring on the sound library's own thread,
// with no allocation, no lock that the caller holds and no I/O, each piece
// stamped with when it was heard (SampleRing::stamp, on the monotonic clock
// in samples, as PlayedSound counts); `failed` is called on the thread that
// called start(), at most once per start(), and never after stop() or the
// input's destruction; `found` likewise, each time the microphones are
// known anew (at a start, and as one is plugged in or removed while it
// records).
class SoundInput
{
public:
    virtual ~SoundInput() = default;

    struct Callbacks {
        std::function<void(ListenFailure failure)> failed;
        std::function<void(const Microphones &microphones)> found;
    };

    // Starts recording mono samples at `sampleRate` into `ring`, which
    // outlives the recording, and returns at once; a recording that runs
    // stops first. It records the microphone named `microphone` where there
    // is one of that name, else the server's default where that is a
    // microphone, else the first there is; with none, it fails (NoMicrophone)
    // and records nothing.
    virtual void start(int sampleRate, const std::string &microphone, SampleRing &ring,
                       Callbacks callbacks) = 0;
    // Stops recording and lets the microphone go, at once.
    virtual void stop() = 0;
};
