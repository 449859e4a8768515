// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseoutput.h"

#include <algorithm>
#include <utility>

namespace {

// The latency that the stream asks of the server: what the server holds
// ahead of what is heard. Left to itself the server chooses up to two
// seconds. The sound is handed over a request at a time, straight into the
// library's buffers, each piece as short as the server asks; a quarter of a
// second held is enough that a busy machine, slow to wake the library's
// thread, never runs the stream dry (as for the drone). It does not delay
// the start, since the first request is filled at once, nor a stop, which
// drops what is held.
constexpr pa_usec_t kLatencyMicroseconds = 250'000;

} // namespace

// One sound, from play() until its stream ends.
struct PulseOutput::Play final : PulsePlayback::Stream {
    explicit Play(Samples sound)
        : samples(std::move(sound))
    {}
    Play(const Play &) = delete;
    Play &operator=(const Play &) = delete;
    Play(Play &&) = delete;
    Play &operator=(Play &&) = delete;
    ~Play() override = default;

    void write(pa_stream *into, std::size_t room) override;
    void ending() override;
    [[nodiscard]] bool sounding() const override { return state == State::Playing && written > 0; }
    static void drained(pa_stream *drainedStream, int success, void *self);

    Samples samples;
    std::size_t written = 0;       // bytes given to the server
    pa_operation *drain = nullptr; // waiting for the server to play the end
};

PulseOutput::PulseOutput(PlayedSound &played)
    : m_playback("veltrane-play", "Interval", kLatencyMicroseconds, played)
{}

void PulseOutput::play(Samples samples, int sampleRate, Failed failed)
{
    m_playback.start(std::make_unique<Play>(std::move(samples)), sampleRate, std::move(failed));
}

void PulseOutput::stop() { m_playback.stop(); }

void PulseOutput::Play::write(pa_stream *into, std::size_t room)
{
    // As much of the sound as the server asks for, copied straight into the
    // library's buffer: a piece at a time, so that no request of the
    // server's costs the library's thread more than a moment.
    const std::size_t total = samples->size() * sizeof(float);
    while (written < total && room >= sizeof(float)) {
        void *data = nullptr;
        std::size_t bytes = std::min(room, total - written);
        if (pa_stream_begin_write(into, &data, &bytes) < 0 || !data || bytes < sizeof(float))
            return;
        const std::size_t count = std::min(bytes, total - written) / sizeof(float);
        const float *from = samples->data() + written / sizeof(float);
        std::copy_n(from, count, static_cast<float *>(data));
        willPlay(from, count);
        if (pa_stream_write(into, data, count * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        written += count * sizeof(float);
        room -= count * sizeof(float);
    }
    // With the whole sound given, the server tells when it has played it.
    if (written >= total && !drain)
        drain = pa_stream_drain(into, &Play::drained, this);
}

void PulseOutput::Play::ending()
{
    if (drain) {
        pa_operation_cancel(drain);
        pa_operation_unref(std::exchange(drain, nullptr));
    }
}

void PulseOutput::Play::drained(pa_stream *drainedStream, int success, void *self)
{
    auto &play = *static_cast<Play *>(self);
    if (pa_operation *operation = std::exchange(play.drain, nullptr))
        pa_operation_unref(operation);
    // Played to its end: the play is finished, whatever befalls the server
    // from now on.
    if (success && drainedStream == play.stream)
        play.playback->end(play);
}
