// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/pulseconnection.h"
#include "sound/soundinput.h"

#include <QObject>

#include <cstdint>
#include <string>

// Records a microphone through the desktop's sound server, for as long as it
// is started, and lets it go at stop().
//  - The microphone is the one asked for, else the server's default, else
//    the first: never a sink's monitor, which the server makes its default
//    where there is no microphone at all, and which would hear what this
//    computer plays. With none, that is told, and nothing is recorded.
//  - The sound library's thread copies each fragment the server sends (a
//    hundredth of a second) into the caller's ring, stamped with when it was
//    heard (the server's timing of the stream), and does nothing else: no
//    allocation, no lock but the library's own, no I/O.
//  - While it records, microphones plugged in or removed are told.
//  - A server that has gone or never answers is told: a stream the server
//    has not started within 2 s fails, and its connection is dropped, so
//    that the next start connects afresh.
//  - Nothing is told after stop(), nor after the input is gone.
class PulseInput : public SoundInput, private PulseConnection::Listener
{
public:
    PulseInput();
    ~PulseInput() override;
    PulseInput(const PulseInput &) = delete;
    PulseInput &operator=(const PulseInput &) = delete;

    void start(int sampleRate, const std::string &microphone, SampleRing &ring,
               Callbacks callbacks) override;
    void stop() override;

private:
    enum class State {
        Idle,      // not started, stopped, or failed
        Waiting,   // for the connection
        Finding,   // asking the server for its microphones
        Starting,  // the stream is on its way to the server
        Recording, // the server has started the stream
    };

    // These run with the library's lock held, on either thread.
    void connectionReady() override;
    void connectionLost() override;
    void findInput();
    void listMicrophones();
    void startStream(const char *microphone);
    void endStream();
    void fail(ListenFailure failure);
    static void serverFound(pa_context *context, const pa_server_info *info, void *self);
    static void sourceFound(pa_context *context, const pa_source_info *info, int last, void *self);
    static void changed(pa_context *context, pa_subscription_event_type_t event,
                        std::uint32_t index, void *self);
    static void stateChanged(pa_stream *stream, void *self);
    static void readable(pa_stream *stream, std::size_t bytes, void *self);
    static void deadlinePassed(void *self);

    // Failures are told on the Qt thread, through this object's events,
    // which go with it. Declared first, so that the connection (and the
    // library's thread) goes before it.
    QObject m_teller;
    PulseConnection m_connection;
    State m_state = State::Idle;
    pa_stream *m_stream = nullptr;
    pa_operation *m_query = nullptr;
    bool m_subscribed = false; // to the server's changes of microphones, on this connection
    std::string m_wanted;      // the microphone asked for
    Microphones m_found;       // as the server lists them, while it does
    std::string m_recording;   // the microphone recorded
    PulseDeadline m_deadline;
    SampleRing *m_ring = nullptr;
    pa_sample_spec m_spec{};
    Callbacks m_callbacks;
    quint64 m_startedAs = 0;  // the generation of the running start()
    quint64 m_generation = 0; // the Qt thread's count of starts and stops
};
