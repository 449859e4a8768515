// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/pulseconnection.h"
#include "sound/soundoutput.h"

#include <QObject>

#include <memory>

// Plays sounds made in advance through the desktop's sound server. The sound
// library's thread hands the samples over as the server asks for them, so the
// window's event loop never keeps the sound fed and never waits for the
// server.
//  - A play has a stream of its own, only while it sounds: the stream ends
//    once the server has played its last sample, so the device can idle, and
//    the play is then finished: nothing that befalls the server later is
//    told of it.
//  - A play whose stream the server has not started within 2 s (a server
//    that takes the connection and never answers) fails, and its connection
//    is dropped: the next play connects afresh.
//  - A server that was not there, or went away, is found again at the next
//    play.
//  - stop() ends the stream at once; nothing of an earlier play is told
//    after it, nor after the output is gone.
class PulseOutput : public SoundOutput, private PulseConnection::Listener
{
public:
    PulseOutput();
    ~PulseOutput() override;
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    void play(Samples samples, int sampleRate, Failed failed) override;
    void stop() override;

    struct Play;

private:
    // These run with the library's lock held, on either thread.
    void connectionReady() override;
    void connectionLost() override;
    // Starts the stream of the play that waits, if the connection is ready
    // and no stream of an earlier play is still on its way out: the server
    // never holds two.
    void startWaitingPlay();
    void startStream(Play &play);
    void endStream(Play &play);
    void fail(Play &play, SoundFailure failure);
    static void deadlinePassed(void *self);
    // A stream that the server has not confirmed yet cannot be ended: it is
    // ended once it is, and its last reference goes with it.
    static void endWhenConfirmed(pa_stream *stream, void *output);

    // Failures are told on the Qt thread, through this object's events,
    // which go with it: nothing is told after the output is gone. Declared
    // first, so that the connection (and the library's thread) goes before it.
    QObject m_teller;
    PulseConnection m_connection;
    std::unique_ptr<Play> m_play; // the newest, under the lock
    int m_ending = 0;             // streams of earlier plays on their way out
    quint64 m_generation = 0;     // the Qt thread's count of plays and stops
};
