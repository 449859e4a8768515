// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/pulseconnection.h"
#include "sound/streamoutput.h"

#include <QObject>

#include <memory>

// Plays samples made as the desktop's sound server asks for them (the
// tanpura drone), for as long as it is left playing. The sound library's
// thread makes them, into the library's own buffers, at each request of the
// server: nothing is allocated, locked against the Qt thread or read from a
// file on that path, and the Qt thread only ever takes the library's lock
// for a moment, never waiting for the server.
//  - The stream asks for a quarter of a second of latency: what the server
//    holds is enough that a busy machine, slow to wake the library's thread,
//    never runs it dry; stop() drops it all, so the sound ends at once.
//  - A stream that the server has not started within 2 s, or that it stops
//    asking samples of for 2 s (a server that hangs, or is stopped), fails,
//    and its connection is dropped: the next start connects afresh.
//  - A server that was not there, or went away, is found again at the next
//    start.
class PulseStream : public StreamOutput, private PulseConnection::Listener
{
public:
    PulseStream();
    ~PulseStream() override;
    PulseStream(const PulseStream &) = delete;
    PulseStream &operator=(const PulseStream &) = delete;

    void start(std::shared_ptr<SampleSource> source, int sampleRate, Failed failed) override;
    void stop() override;

    struct Run;

private:
    // These run with the library's lock held, on either thread.
    void connectionReady() override;
    void connectionLost() override;
    void startWaitingRun();
    void startStream(Run &run);
    void endStream(Run &run);
    void fail(Run &run, SoundFailure failure);
    static void startPassed(void *self);
    static void watch(void *self);
    static void endWhenConfirmed(pa_stream *stream, void *output);

    // Failures are told on the Qt thread through this object's events, which
    // go with it. Declared first, so that the connection (and the library's
    // thread) goes before it.
    QObject m_teller;
    PulseConnection m_connection;
    std::unique_ptr<Run> m_run; // the newest, under the lock
    int m_ending = 0;           // streams of earlier runs on their way out
    quint64 m_generation = 0;   // the Qt thread's count of starts and stops
};
