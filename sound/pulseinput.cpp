// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseinput.h"

#include "sound/playedsound.h"
#include "sound/samplering.h"

#include <QMetaObject>

#include <cstdint>
#include <utility>

namespace {

// The server hands the recording over in fragments of this length: the pitch
// is read a hundred times a second, and a shorter fragment would only wake
// the library's thread more often.
constexpr pa_usec_t kFragmentMicroseconds = 10'000;

// How long the server may take from start() to a stream it has started (as
// PulsePlayback allows an output: a server that takes longer does not
// answer at all).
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
    m_subscribed = false;
}

void PulseInput::start(int sampleRate, const std::string &microphone, SampleRing &ring,
                       Callbacks callbacks)
{
    stop();
    if (!m_connection.start()) {
        QMetaObject::invokeMethod(
            &m_teller,
            [this, generation = m_generation, failed = std::move(callbacks.failed)] {
                if (generation == m_generation)
                    failed(ListenFailure::NoServer);
            },
            Qt::QueuedConnection);
        return;
    }
    const PulseLock locked(m_connection.loop());
    m_ring = &ring;
    m_spec = {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
    m_callbacks = std::move(callbacks);
    m_wanted = microphone;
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
    // Told of microphones that come and go, for as long as the connection
    // lasts.
    if (!m_subscribed) {
        m_subscribed = true;
        pa_context_set_subscribe_callback(m_connection.context(), &PulseInput::changed, this);
        if (pa_operation *subscribing =
                pa_context_subscribe(m_connection.context(),
                                     static_cast<pa_subscription_mask_t>(
                                         PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
                                     nullptr, nullptr))
            pa_operation_unref(subscribing);
    }
    if (m_state == State::Waiting)
        findInput();
}

void PulseInput::connectionLost()
{
    m_subscribed = false;
    if (m_state == State::Idle)
        return;
    fail(m_state == State::Recording ? ListenFailure::CutOff : ListenFailure::NoServer);
    endStream();
}

void PulseInput::findInput()
{
    m_state = State::Finding;
    listMicrophones();
}

void PulseInput::listMicrophones()
{
    // The server's default first, then every source it has.
    if (m_query)
        return; // a listing is on its way, and will have what changed
    m_found = {};
    m_query = pa_context_get_server_info(m_connection.context(), &PulseInput::serverFound, this);
    if (!m_query && m_state == State::Finding) {
        fail(ListenFailure::NoServer);
        endStream();
    }
}

void PulseInput::serverFound(pa_context *context, const pa_server_info *info, void *self)
{
    auto &input = *static_cast<PulseInput *>(self);
    if (pa_operation *query = std::exchange(input.m_query, nullptr))
        pa_operation_unref(query);
    if (info && info->default_source_name)
        input.m_found.serverDefault = info->default_source_name;
    input.m_query = pa_context_get_source_info_list(context, &PulseInput::sourceFound, self);
    if (!input.m_query && input.m_state == State::Finding) {
        input.fail(ListenFailure::NoServer);
        input.endStream();
    }
}

void PulseInput::sourceFound(pa_context * /*context*/, const pa_source_info *info, int last,
                             void *self)
{
    auto &input = *static_cast<PulseInput *>(self);
    Microphones &found = input.m_found;
    if (info && info->monitor_of_sink == PA_INVALID_INDEX && info->name)
        found.all.push_back({info->name, info->description ? info->description : info->name});
    if (last == 0)
        return;
    if (pa_operation *query = std::exchange(input.m_query, nullptr))
        pa_operation_unref(query);
    if (!found.has(found.serverDefault))
        found.serverDefault.clear();
    if (input.m_state == State::Finding) {
        if (found.has(input.m_wanted))
            found.recorded = input.m_wanted;
        else if (!found.serverDefault.empty())
            found.recorded = found.serverDefault;
        else if (!found.all.empty())
            found.recorded = found.all.front().name;
    } else if (input.m_state == State::Starting || input.m_state == State::Recording) {
        found.recorded = input.m_recording;
    }
    if (input.m_state != State::Idle) {
        QMetaObject::invokeMethod(
            &input.m_teller,
            [&input, generation = input.m_startedAs, found = found,
             told = input.m_callbacks.found] {
                if (generation == input.m_generation && told)
                    told(found);
            },
            Qt::QueuedConnection);
    }
    if (input.m_state != State::Finding)
        return;
    if (last < 0 || found.recorded.empty()) {
        input.fail(ListenFailure::NoMicrophone);
        input.endStream();
        return;
    }
    input.startStream(found.recorded.c_str());
}

void PulseInput::changed(pa_context * /*context*/, pa_subscription_event_type_t event,
                         std::uint32_t /*index*/, void *self)
{
    auto &input = *static_cast<PulseInput *>(self);
    const auto kind = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // A microphone plugged in or removed, or another default: listed anew
    // and told. A change of a source's volume is none of these.
    if (kind == PA_SUBSCRIPTION_EVENT_CHANGE &&
        (event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SOURCE)
        return;
    if (input.m_state == State::Starting || input.m_state == State::Recording)
        input.listMicrophones();
}

void PulseInput::startStream(const char *microphone)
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
    m_recording = microphone;
    m_state = State::Starting;
    pa_stream_set_state_callback(m_stream, &PulseInput::stateChanged, this);
    pa_stream_set_read_callback(m_stream, &PulseInput::readable, this);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(-1);
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kFragmentMicroseconds, &m_spec));
    // The server's timing of the stream, kept up to date without asking,
    // says when each sample was heard. Not moved by the server: where the
    // microphone goes, the server would move the stream to its default,
    // which may be a monitor; the stream fails instead, and the next start
    // chooses again.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                       PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(m_stream, microphone, &buffer, flags) < 0) {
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
        m_subscribed = false;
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
        [this, generation = m_startedAs, failed = m_callbacks.failed, failure] {
            if (generation == m_generation && failed)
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
    input.m_subscribed = false;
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
    // The sample the server hands over next was heard this long ago.
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
        const std::int64_t ago = PlayedSound::samplesIn(latency);
        input.m_ring->stamp(PlayedSound::now() + (negative ? ago : -ago));
    }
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
