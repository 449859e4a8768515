// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseoutput.h"

#include <QCoreApplication>
#include <QMetaObject>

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

// How long the server may take from play() to a stream it has started. A
// running server takes a few milliseconds, a busy machine's a few hundred; a
// server that takes longer than this is not answering at all (it hangs, or
// is stopped), and the user hears nothing and would wait in vain.
constexpr pa_usec_t kDeadlineMicroseconds = 2'000'000;

} // namespace

// One sound, from play() until its stream ends. Shared by the Qt thread and
// the library's, always under the library's lock.
struct PulseOutput::Play {
    enum class State {
        Waiting,  // for the connection, or for an earlier stream to go
        Starting, // its stream is on its way to the server
        Playing,  // the server has started its stream
        Finished, // played to its end, stopped or failed
    };

    PulseOutput *output = nullptr;
    quint64 generation = 0;
    Samples samples;
    pa_sample_spec spec{};
    Failed failed;
    State state = State::Waiting;
    pa_stream *stream = nullptr;
    pa_operation *drain = nullptr; // waiting for the server to play the end
    std::size_t written = 0;       // bytes given to the server
    bool told = false;             // a failure has been told
    PulseDeadline deadline;        // for the server to start the stream

    static void write(pa_stream *stream, std::size_t room, void *self);
    static void drained(pa_stream *stream, int success, void *self);
    static void stateChanged(pa_stream *stream, void *self);
};

PulseOutput::PulseOutput()
    : m_connection("veltrane-play", *this)
{}

PulseOutput::~PulseOutput()
{
    // Its owner destroys it while the application runs, so that the sound
    // library's thread never reaches into a program that is winding down.
    Q_ASSERT_X(QCoreApplication::instance(), "PulseOutput",
               "destroyed after the application: its owner must go first");
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    if (m_play)
        endStream(*m_play);
    m_play.reset();
    // The streams still on their way out go with the connection, while this
    // object, which their callbacks reach, is whole.
    m_connection.drop();
}

void PulseOutput::play(Samples samples, int sampleRate, Failed failed)
{
    stop();
    auto play = std::make_unique<Play>();
    play->output = this;
    play->generation = m_generation;
    play->spec = {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
    play->samples = std::move(samples);
    play->failed = std::move(failed);
    if (!m_connection.start()) {
        play->told = true;
        QMetaObject::invokeMethod(
            &m_teller,
            [this, generation = play->generation, failed = play->failed] {
                if (generation == m_generation)
                    failed(SoundFailure::NoOutput);
            },
            Qt::QueuedConnection);
        return;
    }
    const PulseLock locked(m_connection.loop());
    m_play = std::move(play);
    if (!m_connection.connect() ||
        !m_play->deadline.start(m_connection, kDeadlineMicroseconds, &PulseOutput::deadlinePassed,
                                m_play.get())) {
        fail(*m_play, SoundFailure::NoOutput);
        return;
    }
    startWaitingPlay(); // or once the connection is ready, or the last stream gone
}

void PulseOutput::stop()
{
    ++m_generation;
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    if (m_play)
        endStream(*m_play);
    m_play.reset();
}

void PulseOutput::connectionReady() { startWaitingPlay(); }

void PulseOutput::connectionLost()
{
    // The streams on the connection fail with it, those on their way out
    // too, which releases them. A play that has finished has nothing left
    // to lose.
    if (!m_play || m_play->state == Play::State::Finished)
        return;
    Play &play = *m_play;
    fail(play, play.state == Play::State::Playing && play.written > 0 ? SoundFailure::CutOff
                                                                      : SoundFailure::NoOutput);
    endStream(play);
}

void PulseOutput::deadlinePassed(void *self)
{
    auto &play = *static_cast<Play *>(self);
    if (play.state == Play::State::Playing || play.state == Play::State::Finished)
        return;
    PulseOutput &output = *play.output;
    output.fail(play, SoundFailure::NoAnswer);
    output.endStream(play);
    // A connection to a server that does not answer is of no more use: the
    // stream stuck on it goes with it, and the next play connects afresh.
    output.m_connection.drop();
}

void PulseOutput::startWaitingPlay()
{
    Play *play = m_play.get();
    if (play && play->state == Play::State::Waiting && m_ending == 0 && m_connection.isReady())
        startStream(*play);
}

void PulseOutput::startStream(Play &play)
{
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    play.stream = pa_stream_new_with_proplist(m_connection.context(), "Interval", &play.spec,
                                              nullptr, properties);
    pa_proplist_free(properties);
    if (!play.stream) {
        fail(play, SoundFailure::NoOutput);
        endStream(play);
        return;
    }
    play.state = Play::State::Starting;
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
        fail(play, SoundFailure::NoOutput);
        endStream(play);
    }
}

void PulseOutput::endStream(Play &play)
{
    play.state = Play::State::Finished;
    play.deadline.cancel();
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
    auto &self = *static_cast<PulseOutput *>(output);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        pa_stream_disconnect(stream); // comes back here as terminated
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        if (--self.m_ending == 0)
            self.startWaitingPlay();
        break;
    default:
        break;
    }
}

void PulseOutput::fail(Play &play, SoundFailure failure)
{
    if (play.told)
        return;
    play.told = true;
    // Told on the Qt thread, unless another play or a stop came first.
    QMetaObject::invokeMethod(
        &m_teller,
        [this, generation = play.generation, failed = play.failed, failure] {
            if (generation == m_generation)
                failed(failure);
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
    // Played to its end: the play is finished, whatever befalls the server
    // from now on.
    if (success && stream == play.stream)
        play.output->endStream(play);
}

void PulseOutput::Play::stateChanged(pa_stream *stream, void *self)
{
    auto &play = *static_cast<Play *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        play.state = State::Playing;
        play.deadline.cancel();
        break;
    case PA_STREAM_FAILED:
        play.output->fail(play, play.written > 0 ? SoundFailure::CutOff : SoundFailure::NoOutput);
        play.output->endStream(play);
        break;
    default:
        break;
    }
}
