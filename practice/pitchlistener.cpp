// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/pitchlistener.h"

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

} // namespace

PitchListener::PitchListener(MakeInput makeInput, QObject *parent)
    : QObject(parent)
    , m_makeInput(std::move(makeInput))
    , m_ring(kRingSamples)
{
    qRegisterMetaType<pitch::Reading>();
    qRegisterMetaType<QList<pitch::Reading>>();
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
    m_input->start(kSampleRate, m_ring, [this](ListenFailure failure) { inputFailed(failure); });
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
    // Made here, before any sound: the tracker allocates nothing as it
    // reads. (Each batch handed over is a list of its own.)
    pitch::Tracker tracker(kSampleRate);
    std::vector<float> samples(kRingSamples / 10);
    QList<pitch::Reading> batch;
    std::uint64_t epoch = m_epoch.load();
    std::uint64_t dropped = m_ring.dropped();
    bool came = false;
    // The tracker counts its time afresh after a reset; the readings' times
    // go on from the last, so that they never go back.
    double timeBase = 0.0;
    double lastTime = 0.0;
    while (!m_stopping.load()) {
        m_ring.waitFor(std::chrono::milliseconds(50));
        m_ring.woken();
        if (m_epoch.load() != epoch || m_ring.dropped() != dropped) {
            epoch = m_epoch.load();
            dropped = m_ring.dropped();
            came = false;
            tracker.reset();
            timeBase = lastTime;
        }
        for (std::size_t count = m_ring.read(samples.data(), samples.size()); count > 0;
             count = m_ring.read(samples.data(), samples.size())) {
            m_chunks.fetch_add(1, std::memory_order_relaxed);
            if (!came) {
                came = true;
                QMetaObject::invokeMethod(
                    this, [this, epoch] { samplesCame(epoch); }, Qt::QueuedConnection);
            }
            tracker.feed(std::span<const float>(samples.data(), count),
                         [&](pitch::Reading reading) {
                             reading.time += timeBase;
                             lastTime = reading.time;
                             batch.append(reading);
                         });
        }
        if (batch.size() >= kBatch)
            emit heard(std::exchange(batch, {}));
    }
}
