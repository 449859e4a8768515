// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundoutput.h"

#include <QObject>

#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// Plays through the desktop's sound server with PulseAudio's client library:
// PulseAudio itself, or PipeWire's PulseAudio service. The library runs its
// own thread, which takes the samples as the server asks for them, so the
// window's event loop never has to keep the sound fed and never waits for
// the server.
//  - A play has a stream of its own, only while it sounds: the stream ends
//    once the server has played its last sample, so the device can idle.
//  - The connection to the server is made at need and made anew after a
//    failure: a server that was not there, or went away, is found again at
//    the next play.
//  - stop() ends the stream at once; nothing of an earlier play is told
//    after it.
class PulseOutput : public QObject, public SoundOutput
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundOutput_iid)
    Q_INTERFACES(SoundOutput)

public:
    PulseOutput();
    ~PulseOutput() override;

    void play(Samples samples, int sampleRate,
              std::function<void(const QString &)> failed) override;
    void stop() override;

    struct Play;

private:
    // These run with the library's lock held, on either thread.
    bool connectToServer();
    void startStream(Play &play);
    // Starts the play that waits, if the connection is ready and no stream of
    // an earlier play is still on its way out: the server never holds two.
    void startWaitingPlay();
    void endStream(Play &play);
    void fail(Play &play, const QString &message);
    static void contextStateChanged(pa_context *context, void *output);
    // A stream that the server has not confirmed yet cannot be ended: it is
    // ended once it is, and its last reference goes with it.
    static void endWhenConfirmed(pa_stream *stream, void *output);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::shared_ptr<Play> m_play; // the one that sounds, under the lock
    int m_ending = 0;             // streams of earlier plays on their way out
    quint64 m_generation = 0;     // the Qt thread's count of plays and stops
};
