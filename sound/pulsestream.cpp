// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulsestream.h"

#include <QMetaObject>

#include <cstdint>
#include <utility>

namespace {

// The latency that the stream asks of the server, from a sample made to its
// being heard: the server holds about this much, between its own buffer and
// the device's, and lets the device sleep for much of it. The library's
// thread must refill it before it runs out: with both cores kept busy by
// other work, a thread that wakes may wait tens of milliseconds for a core,
// and a quarter of a second leaves room for several such waits in a row. It
// delays neither the start (the first request is filled at once, in a
// millisecond) nor the end (stop() drops what is held: the servers take it
// back from the device too), and a retuning is heard at a pluck anyway.
constexpr pa_usec_t kLatencyMicroseconds = 250'000;

// How long the server may take from start() to a stream it has started, as
// for a Play: a running server takes milliseconds, a busy machine's a few
// hundred; one that takes longer is not answering.
constexpr pa_usec_t kStartMicroseconds = 2'000'000;

// Once playing, the server asks for samples every few tens of milliseconds.
// Looked at this often, a stream that has had no request for two looks in a
// row has a server that no longer answers.
constexpr pa_usec_t kWatchMicroseconds = 1'000'000;

} // namespace

// One start, until its stream ends. Shared by the Qt thread and the
// library's, always under the library's lock.
struct PulseStream::Run {
    enum class State {
        Waiting,  // for the connection, or for an earlier stream to go
        Starting, // its stream is on its way to the server
        Playing,  // the server has started its stream
        Finished, // stopped or failed
    };

    PulseStream *output = nullptr;
    quint64 generation = 0;
    std::shared_ptr<SampleSource> source;
    pa_sample_spec spec{};
    Failed failed;
    State state = State::Waiting;
    pa_stream *stream = nullptr;
    bool told = false;      // a failure has been told
    bool asked = false;     // the server asked for samples since the last look
    int unasked = 0;        // looks in a row without a request
    PulseDeadline deadline; // for the start, then for each look

    static void write(pa_stream *stream, std::size_t room, void *self);
    static void stateChanged(pa_stream *stream, void *self);
};

PulseStream::PulseStream()
    : m_connection("veltrane-drone", *this)
{}

PulseStream::~PulseStream()
{
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    if (m_run)
        endStream(*m_run);
    m_run.reset();
    m_connection.drop();
}

void PulseStream::start(std::shared_ptr<SampleSource> source, int sampleRate, Failed failed)
{
    stop();
    auto run = std::make_unique<Run>();
    run->output = this;
    run->generation = m_generation;
    run->spec = {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
    run->source = std::move(source);
    run->failed = std::move(failed);
    if (!m_connection.start()) {
        QMetaObject::invokeMethod(
            &m_teller,
            [this, generation = run->generation, failed = run->failed] {
                if (generation == m_generation)
                    failed(SoundFailure::NoOutput);
            },
            Qt::QueuedConnection);
        return;
    }
    const PulseLock locked(m_connection.loop());
    m_run = std::move(run);
    if (!m_connection.connect() || !m_run->deadline.start(m_connection, kStartMicroseconds,
                                                          &PulseStream::startPassed, m_run.get())) {
        fail(*m_run, SoundFailure::NoOutput);
        return;
    }
    startWaitingRun(); // or once the connection is ready, or the last stream gone
}

void PulseStream::stop()
{
    ++m_generation;
    if (!m_connection.loop())
        return;
    const PulseLock locked(m_connection.loop());
    if (m_run)
        endStream(*m_run);
    m_run.reset();
}

void PulseStream::connectionReady() { startWaitingRun(); }

void PulseStream::connectionLost()
{
    if (!m_run || m_run->state == Run::State::Finished)
        return;
    Run &run = *m_run;
    fail(run, run.state == Run::State::Playing ? SoundFailure::CutOff : SoundFailure::NoOutput);
    endStream(run);
}

void PulseStream::startPassed(void *self)
{
    auto &run = *static_cast<Run *>(self);
    if (run.state == Run::State::Playing || run.state == Run::State::Finished)
        return;
    PulseStream &output = *run.output;
    output.fail(run, SoundFailure::NoAnswer);
    output.endStream(run);
    output.m_connection.drop();
}

void PulseStream::watch(void *self)
{
    auto &run = *static_cast<Run *>(self);
    if (run.state != Run::State::Playing)
        return;
    run.unasked = run.asked ? 0 : run.unasked + 1;
    run.asked = false;
    PulseStream &output = *run.output;
    if (run.unasked >= 2) {
        output.fail(run, SoundFailure::NoAnswer);
        output.endStream(run);
        output.m_connection.drop();
        return;
    }
    run.deadline.start(output.m_connection, kWatchMicroseconds, &PulseStream::watch, &run);
}

void PulseStream::startWaitingRun()
{
    Run *run = m_run.get();
    if (run && run->state == Run::State::Waiting && m_ending == 0 && m_connection.isReady())
        startStream(*run);
}

void PulseStream::startStream(Run &run)
{
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    run.stream = pa_stream_new_with_proplist(m_connection.context(), "Drone", &run.spec, nullptr,
                                             properties);
    pa_proplist_free(properties);
    if (!run.stream) {
        fail(run, SoundFailure::NoOutput);
        endStream(run);
        return;
    }
    run.state = Run::State::Starting;
    pa_stream_set_state_callback(run.stream, &Run::stateChanged, &run);
    pa_stream_set_write_callback(run.stream, &Run::write, &run);
    pa_buffer_attr buffer;
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kLatencyMicroseconds, &run.spec));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(run.stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) < 0) {
        fail(run, SoundFailure::NoOutput);
        endStream(run);
    }
}

void PulseStream::endStream(Run &run)
{
    run.state = Run::State::Finished;
    run.deadline.cancel();
    if (!run.stream)
        return;
    // No callback of this stream reaches its run after this, and the source
    // is no longer called.
    pa_stream *stream = std::exchange(run.stream, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
        ++m_ending;
        pa_stream_set_state_callback(stream, &PulseStream::endWhenConfirmed, this);
        return;
    }
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    // Disconnected, the stream leaves the server with all it held: the
    // sound ends at once.
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulseStream::endWhenConfirmed(pa_stream *stream, void *output)
{
    auto &self = *static_cast<PulseStream *>(output);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        pa_stream_disconnect(stream); // comes back here as terminated
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        if (--self.m_ending == 0)
            self.startWaitingRun();
        break;
    default:
        break;
    }
}

void PulseStream::fail(Run &run, SoundFailure failure)
{
    if (run.told)
        return;
    run.told = true;
    QMetaObject::invokeMethod(
        &m_teller,
        [this, generation = run.generation, failed = run.failed, failure] {
            if (generation == m_generation)
                failed(failure);
        },
        Qt::QueuedConnection);
}

void PulseStream::Run::write(pa_stream *stream, std::size_t room, void *self)
{
    // Made straight into the library's buffer, as much as the server asks.
    auto &run = *static_cast<Run *>(self);
    run.asked = true;
    while (room >= sizeof(float)) {
        void *data = nullptr;
        std::size_t bytes = room;
        if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data || bytes < sizeof(float))
            return;
        const std::size_t count = bytes / sizeof(float);
        run.source->render(static_cast<float *>(data), count);
        if (pa_stream_write(stream, data, count * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        room -= count * sizeof(float);
    }
}

void PulseStream::Run::stateChanged(pa_stream *stream, void *self)
{
    auto &run = *static_cast<Run *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        run.state = State::Playing;
        run.asked = true; // the first request is on its way
        run.deadline.start(run.output->m_connection, kWatchMicroseconds, &PulseStream::watch, &run);
        break;
    case PA_STREAM_FAILED:
        run.output->fail(run, run.state == State::Playing ? SoundFailure::CutOff
                                                          : SoundFailure::NoOutput);
        run.output->endStream(run);
        break;
    default:
        break;
    }
}
