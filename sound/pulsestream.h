// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/pulseplayback.h"
#include "sound/streamoutput.h"

// Plays samples made as the desktop's sound server asks for them (the
// tanpura drone), for as long as it is left playing. The sound library's
// thread makes them, into the library's own buffers, at each request of the
// server: nothing is allocated, locked against the Qt thread or read from a
// file on that path, and the Qt thread only ever takes the library's lock
// for a moment, never waiting for the server.
//  - The stream asks for a quarter of a second of latency: what the server
//    holds is enough that a busy machine, slow to wake the library's thread,
//    never runs it dry; stop() drops it all, so the sound ends at once.
//  - A stream that the server has not started within 2 s (PulsePlayback),
//    or that it stops asking samples of for 2 s (a server that hangs, or is
//    stopped), fails, and its connection is dropped: the next start
//    connects afresh.
class PulseStream : public StreamOutput
{
public:
    // What it plays is noted in `played`.
    explicit PulseStream(PlayedSound &played);

    void start(std::shared_ptr<SampleSource> source, int sampleRate, Failed failed) override;
    void stop() override;

private:
    struct Run;

    PulsePlayback m_playback;
};
