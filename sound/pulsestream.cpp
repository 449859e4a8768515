// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulsestream.h"

#include "sound/samplesource.h"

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

// Once playing, the server asks for samples every few tens of milliseconds.
// Looked at this often, a stream that has had no request for two looks in a
// row has a server that no longer answers.
constexpr pa_usec_t kWatchMicroseconds = 1'000'000;

} // namespace

// One start, until its stream ends.
struct PulseStream::Run final : PulsePlayback::Stream {
    explicit Run(std::shared_ptr<SampleSource> samples)
        : source(std::move(samples))
    {}
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    Run(Run &&) = delete;
    Run &operator=(Run &&) = delete;
    ~Run() override = default;

    void write(pa_stream *into, std::size_t room) override;
    void playing() override;
    static void watch(void *self);

    std::shared_ptr<SampleSource> source;
    bool asked = false; // the server asked for samples since the last look
    int unasked = 0;    // looks in a row without a request
};

PulseStream::PulseStream(PlayedSound &played)
    : m_playback("veltrane-drone", "Drone", kLatencyMicroseconds, played)
{}

void PulseStream::start(std::shared_ptr<SampleSource> source, int sampleRate, Failed failed)
{
    m_playback.start(std::make_unique<Run>(std::move(source)), sampleRate, std::move(failed));
}

void PulseStream::stop() { m_playback.stop(); }

void PulseStream::Run::playing()
{
    asked = true; // the first request is on its way
    deadline.start(playback->connection(), kWatchMicroseconds, &Run::watch, this);
}

void PulseStream::Run::watch(void *self)
{
    auto &run = *static_cast<Run *>(self);
    if (run.state != State::Playing)
        return;
    run.unasked = run.asked ? 0 : run.unasked + 1;
    run.asked = false;
    if (run.unasked >= 2) {
        run.playback->giveUp(run);
        return;
    }
    run.deadline.start(run.playback->connection(), kWatchMicroseconds, &Run::watch, &run);
}

void PulseStream::Run::write(pa_stream *into, std::size_t room)
{
    // Made straight into the library's buffer, as much as the server asks.
    asked = true;
    while (room >= sizeof(float)) {
        void *data = nullptr;
        std::size_t bytes = room;
        if (pa_stream_begin_write(into, &data, &bytes) < 0 || !data || bytes < sizeof(float))
            return;
        const std::size_t count = bytes / sizeof(float);
        source->render(static_cast<float *>(data), count);
        willPlay(static_cast<const float *>(data), count);
        if (pa_stream_write(into, data, count * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        room -= count * sizeof(float);
    }
}
