// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class SampleRing;

// Why listening stopped or never began, as a sound input reports it; the
// words for the user are the program's.
enum class ListenFailure {
    NoServer,     // no sound plugin or no sound server, or it refused the stream
    NoMicrophone, // the server has no input to record from
    NoAnswer,     // the server took the connection and did not answer in time
    CutOff,       // the server went away while listening
};

// A record stream from the desktop's default input (the microphone). Each
// owner has one of its own (see SoundFactory), and holds the input only
// between start() and stop(), so that the desktop shows the microphone in
// use exactly while the program listens.
//
// Its promise: samples go into the ring on the sound library's own thread,
// with no allocation, no lock that the caller holds and no I/O; `failed` is
// called on the thread that called start(), at most once per start(), and
// never after stop() or the input's destruction.
class SoundInput
{
public:
    virtual ~SoundInput() = default;

    using Failed = std::function<void(ListenFailure failure)>;

    // Starts recording mono samples at `sampleRate` into `ring`, which
    // outlives the recording, and returns at once; a recording that runs
    // stops first.
    virtual void start(int sampleRate, SampleRing &ring, Failed failed) = 0;
    // Stops recording and lets the input go, at once.
    virtual void stop() = 0;
};
