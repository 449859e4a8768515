// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseoutput.h"

#include "veltrane_config.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The latency that the stream asks of the server. A key press should be
// heard within a few tens of milliseconds; left to itself the server chooses
// up to two seconds, and the sound starts only when that much is buffered.
// The whole sound is handed over at once (a couple of seconds, well within
// the server's buffer), so a short latency can never run the stream dry,
// however busy the machine.
constexpr pa_usec_t kLatencyMicroseconds = 20'000;

// Holds the library's lock for a scope.
class Locked
{
public:
    explicit Locked(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~Locked() { pa_threaded_mainloop_unlock(m_loop); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

} // namespace

// One sound, from play() until its stream ends. Shared by the Qt thread and
// the library's, always under the library's lock.
struct PulseOutput::Play {
    PulseOutput *output;
    quint64 generation;
    Samples samples;
    pa_sample_spec spec;
    std::function<void(const QString &)> failed;
    pa_stream *stream = nullptr;
    pa_operation *drain = nullptr; // waiting for the server to play the end
    std::size_t written = 0;       // bytes given to the server
    bool told = false;             // a failure has been told

    static void write(pa_stream *stream, std::size_t room, void *self);
    static void drained(pa_stream *stream, int success, void *self);
    static void stateChanged(pa_stream *stream, void *self);
};

PulseOutput::PulseOutput() = default;

PulseOutput::~PulseOutput()
{
    stop();
    if (!m_loop)
        return;
    {
        Locked locked(m_loop);
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulseOutput::play(Samples samples, int sampleRate, std::function<void(const QString &)> failed)
{
    stop();
    auto play = std::make_shared<Play>();
    play->output = this;
    play->generation = m_generation;
    play->spec = {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
    play->samples = std::move(samples);
    play->failed = std::move(failed);

    if (!m_loop) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            QMetaObject::invokeMethod(
                this, [failed = play->failed] { failed(tr("No sound output found")); },
                Qt::QueuedConnection);
            if (m_loop)
                pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            return;
        }
    }
    Locked locked(m_loop);
    m_play = play;
    if (!connectToServer())
        fail(*play, tr("No sound output found"));
    else
        startWaitingPlay(); // or once the connection is ready, or the last stream gone
}

void PulseOutput::stop()
{
    ++m_generation;
    if (!m_loop)
        return;
    Locked locked(m_loop);
    if (m_play)
        endStream(*m_play);
    m_play.reset();
}

bool PulseOutput::connectToServer()
{
    if (m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        return true;
    if (m_context) { // failed or ended: never used again
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_unref(m_context);
    }
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Veltrane");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, VELTRANE_APP_ID);
    m_context =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Veltrane", properties);
    pa_proplist_free(properties);
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, &PulseOutput::contextStateChanged, this);
    // A server that is not running is not started for a sound.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_unref(m_context);
        m_context = nullptr;
        return false;
    }
    return true;
}

void PulseOutput::contextStateChanged(pa_context *context, void *output)
{
    auto *self = static_cast<PulseOutput *>(output);
    if (context != self->m_context || !self->m_play)
        return;
    Play &play = *self->m_play;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        self->startWaitingPlay();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        self->fail(play, play.written > 0 ? tr("The sound was cut off: the sound server went away")
                                          : tr("No sound output found"));
        self->endStream(play);
        break;
    default:
        break;
    }
}

void PulseOutput::startStream(Play &play)
{
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    play.stream =
        pa_stream_new_with_proplist(m_context, "Interval", &play.spec, nullptr, properties);
    pa_proplist_free(properties);
    if (!play.stream) {
        fail(play, tr("No sound output found"));
        return;
    }
    pa_stream_set_state_callback(play.stream, &Play::stateChanged, &play);
    pa_stream_set_write_callback(play.stream, &Play::write, &play);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kLatencyMicroseconds, &play.spec));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(play.stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) < 0) {
        fail(play, tr("No sound output found"));
        endStream(play);
    }
}

void PulseOutput::endStream(Play &play)
{
    if (play.drain) {
        pa_operation_cancel(play.drain);
        pa_operation_unref(play.drain);
        play.drain = nullptr;
    }
    if (!play.stream)
        return;
    // No callback of this stream reaches its play after this.
    pa_stream *stream = std::exchange(play.stream, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
        ++m_ending;
        pa_stream_set_state_callback(stream, &PulseOutput::endWhenConfirmed, this);
        return;
    }
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulseOutput::endWhenConfirmed(pa_stream *stream, void *output)
{
    auto *self = static_cast<PulseOutput *>(output);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        pa_stream_disconnect(stream); // comes back here as terminated
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        if (--self->m_ending == 0)
            self->startWaitingPlay();
        break;
    default:
        break;
    }
}

void PulseOutput::startWaitingPlay()
{
    Play *play = m_play.get();
    if (play && !play->stream && play->written == 0 && !play->told && m_ending == 0 && m_context &&
        pa_context_get_state(m_context) == PA_CONTEXT_READY)
        startStream(*play);
}

void PulseOutput::fail(Play &play, const QString &message)
{
    // As the program ends, the server's connection can break under the sound
    // library's thread; there is nobody left to tell, and a message queued now
    // would never be delivered.
    if (play.told || QCoreApplication::closingDown() || !QCoreApplication::instance())
        return;
    play.told = true;
    // Told on the Qt thread, unless another play or a stop came first.
    QMetaObject::invokeMethod(
        this,
        [this, generation = play.generation, failed = play.failed, message] {
            if (generation == m_generation)
                failed(message);
        },
        Qt::QueuedConnection);
}

void PulseOutput::Play::write(pa_stream *stream, std::size_t /*room*/, void *self)
{
    // All of the sound, at the first request: more than the server asked
    // for, which its buffer takes (up to its maximum length, 4 MB).
    auto &play = *static_cast<Play *>(self);
    const auto *bytes = reinterpret_cast<const char *>(play.samples->data());
    const std::size_t total = play.samples->size() * sizeof(float);
    const std::size_t length = total - play.written;
    if (length > 0 &&
        pa_stream_write(stream, bytes + play.written, length, nullptr, 0, PA_SEEK_RELATIVE) == 0)
        play.written += length;
    // With the whole sound given, the server tells when it has played it.
    if (play.written >= total && !play.drain)
        play.drain = pa_stream_drain(stream, &Play::drained, self);
}

void PulseOutput::Play::drained(pa_stream *stream, int success, void *self)
{
    auto &play = *static_cast<Play *>(self);
    if (pa_operation *operation = std::exchange(play.drain, nullptr))
        pa_operation_unref(operation);
    if (success && stream == play.stream)
        play.output->endStream(play);
}

void PulseOutput::Play::stateChanged(pa_stream *stream, void *self)
{
    auto &play = *static_cast<Play *>(self);
    if (pa_stream_get_state(stream) != PA_STREAM_FAILED)
        return;
    play.output->fail(play, play.written > 0
                                ? tr("The sound was cut off: the sound server went away")
                                : tr("No sound output found"));
    play.output->endStream(play);
}
