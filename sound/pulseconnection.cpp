// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseconnection.h"

#include "veltrane_config.h"

#include <utility>

PulseConnection::PulseConnection(const char *threadName, Listener &listener)
    : m_threadName(threadName)
    , m_listener(listener)
{}

// The context is dropped under the lock in an inner scope, and the lock is released before the
// loop is stopped, because stopping waits for the library's thread, which needs that lock to
// finish its loop.
PulseConnection::~PulseConnection()
{
    // Never started: no loop was made, and no context either, since connect() runs only with the
    // loop's lock.
    if (!m_loop)
        return;
    {
        const PulseLock locked(m_loop);
        drop();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

bool PulseConnection::start()
{
    // Already running: a second start() changes nothing and reports success.
    if (m_loop)
        return true;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    pa_threaded_mainloop_set_name(m_loop, m_threadName);
    // On failure the loop is freed and set back to null, so a later start() tries afresh.
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        return false;
    }
    return true;
}

bool PulseConnection::connect()
{
    // A context still connecting, authorizing or ready counts as good and is kept; only a failed
    // or terminated one is replaced.
    if (m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        return true;
    drop(); // failed or ended: a connection is never used again
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Veltrane");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, VELTRANE_APP_ID);
    m_context =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Veltrane", properties);
    pa_proplist_free(properties);
    if (!m_context)
        return false;
    // The callback is set before connecting, so the first change of state is not missed.
    pa_context_set_state_callback(m_context, &PulseConnection::stateChanged, this);
    // A server that is not running is not started for a sound.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // drop() clears the callback first, so a refused attempt reaches the listener only as this
        // false.
        drop();
        return false;
    }
    return true;
}

bool PulseConnection::isReady() const
{
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

void PulseConnection::drop()
{
    pa_context *context = std::exchange(m_context, nullptr);
    if (!context)
        return;
    // Cleared before disconnecting, so the terminated state the disconnect brings never reaches
    // the listener.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context); // its streams fail, and their callbacks are told
    pa_context_unref(context);
}

void PulseConnection::stateChanged(pa_context *context, void *self)
{
    auto &connection = *static_cast<PulseConnection *>(self);
    // A late call from a context already dropped or replaced is ignored.
    if (context != connection.m_context)
        return;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        connection.m_listener.connectionReady();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        connection.m_listener.connectionLost();
        break;
    default:
        break;
    }
}

bool PulseDeadline::start(const PulseConnection &connection, pa_usec_t after, Expired expired,
                          void *userdata)
{
    // A new start replaces any earlier deadline, so at most one is pending.
    cancel();
    if (!connection.context())
        return false;
    m_api = pa_threaded_mainloop_get_api(connection.loop());
    m_expired = expired;
    m_userdata = userdata;
    // On the monotonic clock: a change of the wall clock moves no deadline.
    m_event = pa_context_rttime_new(connection.context(), pa_rtclock_now() + after,
                                    &PulseDeadline::fire, this);
    return m_event != nullptr;
}

void PulseDeadline::cancel()
{
    if (m_event)
        m_api->time_free(std::exchange(m_event, nullptr));
}

void PulseDeadline::fire(pa_mainloop_api * /*api*/, pa_time_event * /*event*/,
                         const struct timeval * /*when*/, void *self)
{
    auto &deadline = *static_cast<PulseDeadline *>(self);
    // The event is freed and cleared before `expired` runs, so `expired` may start the deadline
    // again without that new event being freed here.
    deadline.cancel(); // once
    deadline.m_expired(deadline.m_userdata);
}
