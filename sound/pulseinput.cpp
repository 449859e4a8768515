// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseinput.h"

#include "sound/samplering.h"

#include <QMetaObject>

#include <cstdint>
#include <utility>

namespace {

// The server hands the recording over in fragments of this length: the pitch
// is read a hundred times a second, and a shorter fragment would only wake
// the library's thread more often.
constexpr pa_usec_t kFragmentMicroseconds = 10'000;

// How long the server may take from start() to a stream it has started (see
// PulseOutput: a server that takes longer does not answer at all).
constexpr pa_usec_t kDeadlineMicroseconds = 2'000'000;

} // namespace

PulseInput::PulseInput()
    : m_connection("veltrane-listen", *this)
{}

PulseInput::~PulseInput()
{
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    endStream();
    m_connection.drop();
}

void PulseInput::start(int sampleRate, SampleRing &ring, Failed failed)
{
    stop();
    if (!m_connection.start()) {
        QMetaObject::invokeMethod(
            &m_teller,
            [this, generation = m_generation, failed = std::move(failed)] {
                if (generation == m_generation)
                    failed(ListenFailure::NoServer);
            },
            Qt::QueuedConnection);
        return;
    }
    const PulseLock locked(m_connection.loop());
    m_ring = &ring;
    m_spec = {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
    m_failed = std::move(failed);
    m_startedAs = m_generation;
    m_state = State::Waiting;
    if (!m_connection.connect() ||
        !m_deadline.start(m_connection, kDeadlineMicroseconds, &PulseInput::deadlinePassed, this)) {
        fail(ListenFailure::NoServer);
        return;
    }
    if (m_connection.isReady())
        findInput();
}

void PulseInput::stop()
{
    ++m_generation;
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    endStream();
}

void PulseInput::connectionReady()
{
    if (m_state == State::Waiting)
        findInput();
}

void PulseInput::connectionLost()
{
    if (m_state == State::Idle)
        return;
    fail(m_state == State::Recording ? ListenFailure::CutOff : ListenFailure::NoServer);
    endStream();
}

void PulseInput::findInput()
{
    // The server's default input, by the name that always stands for it: a
    // server with none answers that there is no such input.
    m_state = State::Finding;
    m_inputSeen = false;
    m_query = pa_context_get_source_info_by_name(m_connection.context(), "@DEFAULT_SOURCE@",
                                                 &PulseInput::inputFound, this);
    if (!m_query) {
        fail(ListenFailure::NoMicrophone);
        endStream();
    }
}

void PulseInput::inputFound(pa_context * /*context*/, const pa_source_info *info, int last,
                            void *self)
{
    auto &input = *static_cast<PulseInput *>(self);
    if (input.m_state != State::Finding)
        return;
    if (info)
        input.m_inputSeen = true;
    if (last == 0)
        return;
    if (pa_operation *query = std::exchange(input.m_query, nullptr))
        pa_operation_unref(query);
    if (last < 0 || !input.m_inputSeen) {
        input.fail(ListenFailure::NoMicrophone);
        input.endStream();
        return;
    }
    input.startStream();
}

void PulseInput::startStream()
{
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "production");
    m_stream = pa_stream_new_with_proplist(m_connection.context(), "Listening", &m_spec, nullptr,
                                           properties);
    pa_proplist_free(properties);
    if (!m_stream) {
        fail(ListenFailure::NoServer);
        endStream();
        return;
    }
    m_state = State::Starting;
    pa_stream_set_state_callback(m_stream, &PulseInput::stateChanged, this);
    pa_stream_set_read_callback(m_stream, &PulseInput::readable, this);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(-1);
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kFragmentMicroseconds, &m_spec));
    if (pa_stream_connect_record(m_stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY) < 0) {
        fail(ListenFailure::NoMicrophone);
        endStream();
    }
}

void PulseInput::endStream()
{
    m_state = State::Idle;
    m_deadline.cancel();
    if (m_query) {
        pa_operation_cancel(m_query);
        pa_operation_unref(std::exchange(m_query, nullptr));
    }
    pa_stream *stream = std::exchange(m_stream, nullptr);
    if (!stream)
        return;
    // No callback of this stream comes after this.
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
        // The server has not confirmed the stream, so it cannot be ended
        // yet: the connection goes, and the stream with it; the next start
        // connects afresh.
        pa_stream_unref(stream);
        m_connection.drop();
        return;
    }
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulseInput::fail(ListenFailure failure)
{
    if (m_state == State::Idle)
        return;
    // Told on the Qt thread, unless a stop or a new start came first.
    QMetaObject::invokeMethod(
        &m_teller,
        [this, generation = m_startedAs, failed = m_failed, failure] {
            if (generation == m_generation)
                failed(failure);
        },
        Qt::QueuedConnection);
}

void PulseInput::deadlinePassed(void *self)
{
    auto &input = *static_cast<PulseInput *>(self);
    if (input.m_state == State::Recording || input.m_state == State::Idle)
        return;
    input.fail(ListenFailure::NoAnswer);
    input.endStream();
    input.m_connection.drop();
}

void PulseInput::stateChanged(pa_stream *stream, void *self)
{
    auto &input = *static_cast<PulseInput *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        input.m_state = State::Recording;
        input.m_deadline.cancel();
        break;
    case PA_STREAM_FAILED:
        // With the server gone, the connection says so; with the server
        // there, the input itself went, or never was.
        if (!input.m_connection.isReady()) {
            input.connectionLost();
            return;
        }
        input.fail(ListenFailure::NoMicrophone);
        input.endStream();
        break;
    default:
        break;
    }
}

void PulseInput::readable(pa_stream *stream, std::size_t /*bytes*/, void *self)
{
    // The real-time path: copy what the server sent into the ring, and
    // nothing more.
    auto &input = *static_cast<PulseInput *>(self);
    const void *data = nullptr;
    std::size_t length = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &length) == 0 &&
           length > 0) {
        // No data with a length is a hole the server left: nothing to copy.
        if (data)
            input.m_ring->write(static_cast<const float *>(data), length / sizeof(float));
        pa_stream_drop(stream);
    }
}
