// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "sound/pulseoutput.h"

#include <utility>

namespace {

// The latency that the stream asks of the server. A key press should be
// heard within a few tens of milliseconds; left to itself the server chooses
// up to two seconds, and the sound starts only when that much is buffered.
// The whole sound is handed over at once (a couple of seconds, well within
// the server's buffer), so a short latency can never run the stream dry,
// however busy the machine.
constexpr pa_usec_t kLatencyMicroseconds = 20'000;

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

PulseOutput::PulseOutput()
    : m_playback("veltrane-play", "Interval", kLatencyMicroseconds)
{}

void PulseOutput::play(Samples samples, int sampleRate, Failed failed)
{
    m_playback.start(std::make_unique<Play>(std::move(samples)), sampleRate, std::move(failed));
}

void PulseOutput::stop() { m_playback.stop(); }

void PulseOutput::Play::write(pa_stream *into, std::size_t /*room*/)
{
    // All of the sound, at the first request: more than the server asked
    // for, which its buffer takes (up to its maximum length, 4 MB).
    const auto *bytes = reinterpret_cast<const char *>(samples->data());
    const std::size_t total = samples->size() * sizeof(float);
    const std::size_t length = total - written;
    if (length > 0 &&
        pa_stream_write(into, bytes + written, length, nullptr, 0, PA_SEEK_RELATIVE) == 0)
        written += length;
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
