// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/pitchlistener.h"

#include "echo/voicetracker.h"
#include "sound/playedsound.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

namespace {

// A second of sound: the worker is never more than a few hundredths of a
// second behind, even on a busy machine.
constexpr std::size_t kRingSamples = PitchListener::kSampleRate;
// Sound must come this soon after the input starts, and never stop for
// longer while it runs, or the server is taken not to answer (a server that
// hangs, or is stopped, keeps its streams but sends nothing).
constexpr qint64 kDeadlineMs = 2500;
constexpr int kWatchMs = 250;
constexpr int kRetryMs = 1000;
// Readings go to the Qt thread in batches of this many (4 hundredths of a
// second): 25 updates a second, as many as the eye follows.
constexpr qsizetype kBatch = 4;
// The microphone's level goes to the Qt thread once in this many frames (a
// tenth of a second); a musician drowned in most of them is told.
constexpr int kLevelFrames = 10;
constexpr int kDrownedFrames = 6;
// The program's own sound is taken from this far ahead of the moment the
// microphone heard: the two streams' timings, each as its server tells it,
// may be a few milliseconds apart, and an echo can only come after its
// sound, never before, so the canceller is given its reference a little
// early and learns the rest of the delay (up to its tail) itself.
constexpr std::int64_t kLead = PlayedSound::kRate / 50; // 20 ms

static_assert(PitchListener::kSampleRate == PlayedSound::kRate &&
                  PitchListener::kSampleRate == echo::VoiceTracker::kRate,
              "the microphone, the program's sound and the canceller share one rate");

// When each sample read from the ring was heard, on PlayedSound's clock: from
// the input's stamps, the samples following one another as they came
// (SampleTimeline).
class HeardClock
{
public:
    void forget() { m_timeline.forget(); }

    // The time of the sample `index` samples into the ring.
    std::int64_t at(std::uint64_t index, const SampleRing &ring)
    {
        const auto stamp = ring.lastStamp();
        // Without stamps (an input that has none), about now.
        const std::int64_t estimate = stamp ? stamp->time - static_cast<std::int64_t>(stamp->index)
                                            : PlayedSound::now() - static_cast<std::int64_t>(index);
        // The timeline places the ring's first sample: no sample follows on.
        return m_timeline.place(estimate, 0) + static_cast<std::int64_t>(index);
    }

private:
    SampleTimeline m_timeline;
};

} // namespace

PitchListener::PitchListener(MakeInput makeInput, const PlayedSound *played, QObject *parent)
    : QObject(parent)
    , m_makeInput(std::move(makeInput))
    , m_played(played)
    , m_ring(kRingSamples)
{
    qRegisterMetaType<pitch::Reading>();
    qRegisterMetaType<QList<pitch::Reading>>();
    qRegisterMetaType<InputLevel>();
    qRegisterMetaType<Microphones>();
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &PitchListener::startInput);
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &PitchListener::watch);
}

PitchListener::~PitchListener() { stop(); }

void PitchListener::start()
{
    if (m_on)
        return;
    m_on = true;
    m_stopping = false;
    m_worker = std::thread(&PitchListener::work, this);
    startInput();
}

void PitchListener::stop()
{
    if (!m_on)
        return;
    m_on = false;
    m_listening = false;
    m_retry.stop();
    m_watch.stop();
    if (m_input)
        m_input->stop();
    m_input.reset();
    m_stopping = true;
    m_ring.wake();
    m_worker.join();
}

void PitchListener::startInput()
{
    if (!m_on)
        return;
    if (!m_input)
        m_input = m_makeInput ? m_makeInput() : nullptr;
    if (!m_input) {
        inputFailed(ListenFailure::NoServer);
        return;
    }
    ++m_epoch;
    m_lastChunks = m_chunks.load();
    m_quiet.start();
    m_watch.start();
    m_input->start(kSampleRate, m_microphone, m_ring,
                   {[this](ListenFailure failure) { inputFailed(failure); },
                    [this](const Microphones &microphones) { emit found(microphones); }});
}

void PitchListener::inputFailed(ListenFailure failure)
{
    if (!m_on)
        return;
    m_watch.stop();
    if (m_input)
        m_input->stop();
    m_listening = false;
    m_retry.start();
    emit failed(failure);
}

void PitchListener::samplesCame(std::uint64_t epoch)
{
    // Only the input started last counts: an earlier one's samples may still
    // have been on their way.
    if (!m_on || epoch != m_epoch || m_listening)
        return;
    m_listening = true;
    emit listening();
}

void PitchListener::watch()
{
    const std::uint64_t chunks = m_chunks.load();
    if (chunks != m_lastChunks) {
        m_lastChunks = chunks;
        m_quiet.start();
    } else if (m_quiet.elapsed() > kDeadlineMs) {
        inputFailed(ListenFailure::NoAnswer);
    }
}

void PitchListener::work()
{
    // Made here, before any sound: reading allocates nothing. (Each batch
    // handed over is a list of its own.)
    echo::VoiceTracker voice;
    constexpr std::size_t kFrame = echo::VoiceTracker::kFrame;
    std::vector<float> samples(kRingSamples / 10);
    std::vector<float> frame(kFrame);
    std::vector<float> played(kFrame);
    std::size_t filled = 0;
    std::int64_t frameTime = 0;
    HeardClock clock;
    QList<pitch::Reading> batch;
    std::uint64_t epoch = m_epoch.load();
    std::uint64_t dropped = m_ring.dropped();
    bool came = false;
    // The tracker counts its time afresh after a reset; the readings' times
    // go on from the last, so that they never go back.
    double timeBase = 0.0;
    double lastTime = 0.0;
    // Samples put into frames since the tracker last started afresh: where
    // the next sample lies on the readings' clock.
    std::uint64_t placed = 0;
    const auto soundTime = [&](std::uint64_t samplesOn) {
        return timeBase + static_cast<double>(placed + samplesOn) / kSampleRate;
    };
    InputLevel level;
    int levelFrames = 0;
    int drownedFrames = 0;

    const auto readFrame = [&] {
        std::fill(played.begin(), played.end(), 0.0f);
        if (m_played)
            m_played->mix(frameTime + kLead, played.data(), kFrame);
        const echo::VoiceTracker::Frame heard = voice.read(frame, played);
        pitch::Reading reading = heard.reading;
        reading.time += timeBase;
        lastTime = reading.time;
        batch.append(reading);
        level.meanSquare = std::max(level.meanSquare, heard.level);
        drownedFrames += heard.verdict == echo::EchoGate::Verdict::Drowned ? 1 : 0;
        if (++levelFrames == kLevelFrames) {
            level.drowned = drownedFrames >= kDrownedFrames;
            emit this->level(level);
            level = {};
            levelFrames = 0;
            drownedFrames = 0;
        }
    };

    while (!m_stopping.load()) {
        m_ring.waitFor(std::chrono::milliseconds(50));
        m_ring.woken();
        if (m_epoch.load() != epoch || m_ring.dropped() != dropped) {
            epoch = m_epoch.load();
            dropped = m_ring.dropped();
            came = false;
            filled = 0;
            clock.forget();
            voice.resetNote();
            timeBase = lastTime;
            placed = 0;
        }
        const std::shared_ptr<session::HeardCopy> copy = m_copy.load();
        for (;;) {
            const std::uint64_t first = m_ring.samplesRead();
            const std::size_t count = m_ring.read(samples.data(), samples.size());
            if (count == 0)
                break;
            m_chunks.fetch_add(1, std::memory_order_relaxed);
            if (!came) {
                came = true;
                QMetaObject::invokeMethod(
                    this, [this, epoch] { samplesCame(epoch); }, Qt::QueuedConnection);
            }
            if (copy) {
                if (std::isnan(copy->start.load(std::memory_order_relaxed)))
                    copy->start.store(soundTime(0));
                copy->samples.write(samples.data(), count);
                copy->end.store(soundTime(count));
            }
            placed += count;
            for (std::size_t i = 0; i < count; ++i) {
                if (filled == 0)
                    frameTime = clock.at(first + i, m_ring);
                frame[filled++] = samples[i];
                if (filled == kFrame) {
                    readFrame();
                    filled = 0;
                }
            }
        }
        if (batch.size() >= kBatch)
            emit heard(std::exchange(batch, {}));
    }
}
