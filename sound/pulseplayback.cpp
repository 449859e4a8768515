// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseplayback.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdint>
#include <utility>

namespace {

// How long the server may take from a start to a stream it has started. A
// running server takes a few milliseconds, a busy machine's a few hundred; a
// server that takes longer than this is not answering at all (it hangs, or
// is stopped), and the user hears nothing and would wait in vain.
constexpr pa_usec_t kStartMicroseconds = 2'000'000;

} // namespace

PulsePlayback::PulsePlayback(const char *threadName, const char *streamName, pa_usec_t latency,
                             PlayedSound &played)
    : m_streamName(streamName)
    , m_latency(latency)
    , m_played(played)
    , m_connection(threadName, *this)
{}

PulsePlayback::~PulsePlayback()
{
    Q_ASSERT_X(QCoreApplication::instance(), "PulsePlayback",
               "destroyed after the application: its owner must go first");
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    if (m_stream)
        end(*m_stream);
    m_stream.reset();
    // The streams still on their way out go with the connection, while this
    // object, which their callbacks reach, is whole.
    m_connection.drop();
}

void PulsePlayback::start(std::unique_ptr<Stream> stream, int sampleRate, Failed failed)
{
    stop();
    stream->playback = this;
    stream->generation = m_generation;
    stream->spec = {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
    stream->failed = std::move(failed);
    // What plays at another rate than the listener hears at is not taken
    // out of what it hears; everything the program plays is at that rate.
    if (sampleRate == PlayedSound::kRate)
        stream->track = m_played.claim();
    if (!m_connection.start()) {
        PlayedSound::release(std::exchange(stream->track, nullptr));
        tell(stream->generation, stream->failed, SoundFailure::NoOutput);
        return;
    }
    const PulseLock locked(m_connection.loop());
    m_stream = std::move(stream);
    if (!m_connection.connect() ||
        !m_stream->deadline.start(m_connection, kStartMicroseconds, &PulsePlayback::startPassed,
                                  m_stream.get())) {
        fail(*m_stream, SoundFailure::NoOutput);
        return;
    }
    startWaiting(); // or once the connection is ready, or the last stream gone
}

void PulsePlayback::stop()
{
    ++m_generation;
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    if (m_stream)
        end(*m_stream);
    m_stream.reset();
}

void PulsePlayback::connectionReady() { startWaiting(); }

void PulsePlayback::connectionLost()
{
    // The streams on the connection fail with it, those on their way out
    // too, which releases them. A stream that has finished has nothing left
    // to lose.
    if (!m_stream || m_stream->state == Stream::State::Finished)
        return;
    Stream &stream = *m_stream;
    fail(stream, stream.sounding() ? SoundFailure::CutOff : SoundFailure::NoOutput);
    end(stream);
}

void PulsePlayback::startPassed(void *self)
{
    auto &stream = *static_cast<Stream *>(self);
    if (stream.state == Stream::State::Waiting || stream.state == Stream::State::Starting)
        stream.playback->giveUp(stream);
}

void PulsePlayback::giveUp(Stream &stream)
{
    fail(stream, SoundFailure::NoAnswer);
    end(stream);
    // The stream stuck on the connection goes with it, and the next start
    // connects afresh.
    m_connection.drop();
}

void PulsePlayback::startWaiting()
{
    Stream *stream = m_stream.get();
    if (stream && stream->state == Stream::State::Waiting && m_ending == 0 &&
        m_connection.isReady())
        startStream(*stream);
}

void PulsePlayback::startStream(Stream &stream)
{
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    stream.stream = pa_stream_new_with_proplist(m_connection.context(), m_streamName, &stream.spec,
                                                nullptr, properties);
    pa_proplist_free(properties);
    if (!stream.stream) {
        fail(stream, SoundFailure::NoOutput);
        end(stream);
        return;
    }
    stream.state = Stream::State::Starting;
    pa_stream_set_state_callback(stream.stream, &Stream::stateChanged, &stream);
    pa_stream_set_write_callback(stream.stream, &Stream::written, &stream);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(m_latency, &stream.spec));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    // The server's timing of the stream, kept up to date without asking,
    // says when each sample written will be heard.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream.stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        fail(stream, SoundFailure::NoOutput);
        end(stream);
    }
}

void PulsePlayback::end(Stream &stream)
{
    stream.state = Stream::State::Finished;
    stream.deadline.cancel();
    stream.ending();
    // Whatever the server still held is never heard.
    if (PlayedSound::Track *track = std::exchange(stream.track, nullptr)) {
        track->cut(PlayedSound::now());
        PlayedSound::release(track);
    }
    if (!stream.stream)
        return;
    // No callback of this stream reaches its owner after this.
    pa_stream *ended = std::exchange(stream.stream, nullptr);
    pa_stream_set_write_callback(ended, nullptr, nullptr);
    if (pa_stream_get_state(ended) == PA_STREAM_CREATING) {
        ++m_ending;
        pa_stream_set_state_callback(ended, &PulsePlayback::endWhenConfirmed, this);
        return;
    }
    pa_stream_set_state_callback(ended, nullptr, nullptr);
    // Disconnected, the stream leaves the server with all it held: the
    // sound ends at once.
    pa_stream_disconnect(ended);
    pa_stream_unref(ended);
}

void PulsePlayback::endWhenConfirmed(pa_stream *stream, void *self)
{
    auto &playback = *static_cast<PulsePlayback *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        pa_stream_disconnect(stream); // comes back here as terminated
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        if (--playback.m_ending == 0)
            playback.startWaiting();
        break;
    default:
        break;
    }
}

void PulsePlayback::fail(Stream &stream, SoundFailure failure)
{
    if (stream.told)
        return;
    stream.told = true;
    tell(stream.generation, stream.failed, failure);
}

void PulsePlayback::tell(quint64 generation, const Failed &failed, SoundFailure failure)
{
    // Told on the Qt thread, unless another start or a stop came first.
    QMetaObject::invokeMethod(
        &m_teller,
        [this, generation, failed, failure] {
            if (generation == m_generation)
                failed(failure);
        },
        Qt::QueuedConnection);
}

void PulsePlayback::Stream::willPlay(const float *samples, std::size_t count) noexcept
{
    if (!track)
        return;
    // The stream's latency is the time from now until the next sample
    // written is heard. Before the server has said how the stream is timed,
    // nothing is held yet, and the samples are heard about now.
    pa_usec_t latency = 0;
    int negative = 0;
    std::int64_t heard = PlayedSound::now();
    if (pa_stream_get_latency(stream, &latency, &negative) == 0)
        heard += (negative ? -1 : 1) * PlayedSound::samplesIn(latency);
    track->add(samples, count, heard);
}

void PulsePlayback::Stream::written(pa_stream *into, std::size_t room, void *self)
{
    static_cast<Stream *>(self)->write(into, room);
}

void PulsePlayback::Stream::stateChanged(pa_stream *changed, void *self)
{
    auto &owner = *static_cast<Stream *>(self);
    switch (pa_stream_get_state(changed)) {
    case PA_STREAM_READY:
        owner.state = State::Playing;
        owner.deadline.cancel();
        owner.playing();
        break;
    case PA_STREAM_FAILED:
        owner.playback->fail(owner,
                             owner.sounding() ? SoundFailure::CutOff : SoundFailure::NoOutput);
        owner.playback->end(owner);
        break;
    default:
        break;
    }
}
