// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What every stream of the sound plugin shares: PulseAudio's client library
// on a thread of its own, a connection to the desktop's sound server
// (PulseAudio itself, or PipeWire's PulseAudio service) made at need, and
// deadlines on that thread. Each output or stream owns a connection of its
// own, so that one's failure, or a hung stream, never holds up another.
//
// The library calls back on its thread with its lock held; the Qt thread
// takes the lock (PulseLock) for as long as it touches anything the library
// shares, and never waits for the server.

#include <pulse/pulseaudio.h>

// Holds the library's lock for a scope. Not for the library's own thread,
// which holds it already in every callback.
class PulseLock
{
public:
    explicit PulseLock(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~PulseLock() { pa_threaded_mainloop_unlock(m_loop); }
    PulseLock(const PulseLock &) = delete;
    PulseLock &operator=(const PulseLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

class PulseConnection
{
public:
    // What the owner hears of the connection, on the library's thread with
    // the lock held.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void connectionReady() = 0;
        // The server went away or refused the connection; the streams on it
        // have failed too.
        virtual void connectionLost() = 0;
    };

    // `threadName` names the library's thread (15 characters at most), as
    // a debugger or top shows it.
    PulseConnection(const char *threadName, Listener &listener);
    // On the Qt thread, without the lock: drops the connection and ends the
    // library's thread. No callback comes after it.
    ~PulseConnection();
    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    // Starts the library's thread, once; false where it cannot. On the Qt
    // thread, without the lock.
    bool start();
    // The library's main loop, for PulseLock; null before start().
    pa_threaded_mainloop *loop() const { return m_loop; }

    // The rest with the lock held.

    // Starts connecting, unless connected or on the way; false where not
    // even an attempt could be made (no server to try).
    bool connect();
    bool isReady() const;
    // The connection, ready or on the way; null before connect().
    pa_context *context() const { return m_context; }
    // Drops the connection, and so every stream on it, without a word to
    // the listener: a server that does not answer is given up, and the
    // next connect() starts afresh.
    void drop();

private:
    static void stateChanged(pa_context *context, void *self);

    const char *m_threadName;
    Listener &m_listener;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
};

// A deadline on the library's thread: calls `expired` once, `after`
// microseconds from start(), unless cancelled first. Every member with the
// lock held, the destructor too.
class PulseDeadline
{
public:
    using Expired = void (*)(void *userdata);

    PulseDeadline() = default;
    ~PulseDeadline() { cancel(); }
    PulseDeadline(const PulseDeadline &) = delete;
    PulseDeadline &operator=(const PulseDeadline &) = delete;

    // Needs a connection, ready or on the way; false without one.
    bool start(const PulseConnection &connection, pa_usec_t after, Expired expired, void *userdata);
    void cancel();

private:
    static void fire(pa_mainloop_api *api, pa_time_event *event, const struct timeval *when,
                     void *self);

    pa_mainloop_api *m_api = nullptr;
    pa_time_event *m_event = nullptr;
    Expired m_expired = nullptr;
    void *m_userdata = nullptr;
};
