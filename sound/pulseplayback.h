// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/playedsound.h"
#include "sound/pulseconnection.h"
#include "sound/soundfailure.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>

// The playback stream of the newest start on a connection of its own: what
// a Play's sound and the drone share. What fills the stream is the owner's
// (a Stream of its own kind); the rest is here:
//  - a start waits for the connection, and for the stream of an earlier
//    start to be gone: the server never holds two;
//  - a stream that the server has not started within the start deadline (a
//    server that takes the connection and never answers) fails, and its
//    connection is dropped: the next start connects afresh;
//  - a server that was not there, or went away, is found again at the next
//    start;
//  - stop() ends the stream at once, and nothing of an earlier start is told
//    after it, nor after the playback is gone: failures are told on the Qt
//    thread, and only of the newest start.
class PulsePlayback : private PulseConnection::Listener
{
public:
    using Failed = std::function<void(SoundFailure failure)>;

    // One start, until its stream ends. Shared by the Qt thread and the
    // library's, always under the library's lock.
    struct Stream {
        enum class State {
            Waiting,  // for the connection, or for an earlier stream to go
            Starting, // its stream is on its way to the server
            Playing,  // the server has started its stream
            Finished, // played to its end, stopped or failed
        };

        Stream() = default;
        virtual ~Stream() = default;
        Stream(const Stream &) = delete;
        Stream &operator=(const Stream &) = delete;
        Stream(Stream &&) = delete;
        Stream &operator=(Stream &&) = delete;

        // On the library's thread, as the server asks for `room` bytes.
        virtual void write(pa_stream *into, std::size_t room) = 0;
        // The server has started the stream.
        virtual void playing() {}
        // The stream ends: let go of anything pending on it.
        virtual void ending() {}
        // Whether losing the stream now cuts off a sound that was heard.
        [[nodiscard]] virtual bool sounding() const { return state == State::Playing; }

        // On the library's thread, just before `count` samples are written
        // to the stream: noted, with when they will be heard, in what the
        // program has played (PlayedSound).
        void willPlay(const float *samples, std::size_t count) noexcept;

        PulsePlayback *playback = nullptr;
        State state = State::Waiting;
        pa_stream *stream = nullptr;
        PulseDeadline deadline; // for the start; the owner's afterwards

    private:
        friend class PulsePlayback;
        static void written(pa_stream *into, std::size_t room, void *self);
        static void stateChanged(pa_stream *changed, void *self);

        quint64 generation = 0;
        pa_sample_spec spec{};
        PlayedSound::Track *track = nullptr; // none where every track is taken
        Failed failed;
        bool told = false; // a failure has been told
    };

    // `threadName` names the library's thread; `streamName` is what the
    // server shows of the stream; `latency` is what the stream asks of it;
    // what it plays is noted in `played`.
    PulsePlayback(const char *threadName, const char *streamName, pa_usec_t latency,
                  PlayedSound &played);
    // Destroyed while the application runs, so that the sound library's
    // thread never reaches into a program that is winding down.
    ~PulsePlayback() override;
    PulsePlayback(const PulsePlayback &) = delete;
    PulsePlayback &operator=(const PulsePlayback &) = delete;
    PulsePlayback(PulsePlayback &&) = delete;
    PulsePlayback &operator=(PulsePlayback &&) = delete;

    // On the Qt thread: ends the stream of any earlier start and starts this
    // one's, telling `failed` if it fails.
    void start(std::unique_ptr<Stream> stream, int sampleRate, Failed failed);
    void stop();

    // With the lock held, for a stream's own kind.
    void end(Stream &stream);
    // Tells the failure, ends the stream and drops the connection: a server
    // that does not answer is of no more use.
    void giveUp(Stream &stream);
    const PulseConnection &connection() const { return m_connection; }

private:
    // These run with the library's lock held, on either thread.
    void connectionReady() override;
    void connectionLost() override;
    void startWaiting();
    void startStream(Stream &stream);
    void fail(Stream &stream, SoundFailure failure);
    void tell(quint64 generation, const Failed &failed, SoundFailure failure);
    static void startPassed(void *self);
    // A stream that the server has not confirmed yet cannot be ended: it is
    // ended once it is, and its last reference goes with it.
    static void endWhenConfirmed(pa_stream *stream, void *self);

    const char *m_streamName;
    pa_usec_t m_latency;
    PlayedSound &m_played;
    // Failures are told on the Qt thread, through this object's events,
    // which go with it: nothing is told after the playback is gone. Declared
    // before the connection, so that the connection (and the library's
    // thread) goes first.
    QObject m_teller;
    PulseConnection m_connection;
    std::unique_ptr<Stream> m_stream; // the newest, under the lock
    int m_ending = 0;                 // streams of earlier starts on their way out
    quint64 m_generation = 0;         // the Qt thread's count of starts and stops
};
