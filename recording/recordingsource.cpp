// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "recording/recordingsource.h"

#include "recording/soundfile.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace recording {

namespace {

// Samples read at a time: a tenth of a second at 48 kHz.
constexpr std::size_t kBlock = 4800;
// How long the feeder rests when the ring is full: the server takes far
// more than this to drain a block.
constexpr auto kRest = std::chrono::milliseconds(10);

} // namespace

RecordingSource::RecordingSource(std::string path, double from)
    : m_from(std::max(from, 0.0))
    , m_feeder([this, file = std::move(path)]() mutable { feed(std::move(file)); })
{}

RecordingSource::~RecordingSource() { finish(); }

void RecordingSource::finish()
{
    m_stop.store(true, std::memory_order_release);
    if (m_feeder.joinable())
        m_feeder.join();
}

void RecordingSource::feed(std::string path)
{
    SoundFile file(path);
    const auto fail = [this](std::string why) {
        m_error = std::move(why);
        m_failed.store(true, std::memory_order_release);
        m_fed.store(true, std::memory_order_release);
    };
    if (!file.isOpen())
        return fail(file.error());
    if (m_from > 0.0 && !file.seek(m_from))
        return fail(file.error());
    m_rate.store(file.sampleRate(), std::memory_order_release);
    std::array<float, kBlock> block{};
    std::size_t held = 0; // read from the file, not yet in the ring
    while (!m_stop.load(std::memory_order_acquire)) {
        if (held == 0) {
            held = file.read(block);
            if (held == 0) {
                if (!file.error().empty())
                    return fail(file.error());
                m_fed.store(true, std::memory_order_release);
                return;
            }
        }
        const std::uint64_t written = m_written.load(std::memory_order_relaxed);
        const std::uint64_t room = kAhead - (written - m_ring.samplesRead());
        if (room < held) {
            std::this_thread::sleep_for(kRest);
            continue;
        }
        m_ring.write(block.data(), held);
        m_written.store(written + held, std::memory_order_release);
        held = 0;
    }
}

void RecordingSource::render(float *out, std::size_t count)
{
    // What has been read is in the ring before m_fed says that all is.
    const bool fed = m_fed.load(std::memory_order_acquire);
    const std::size_t taken = m_ring.read(out, count);
    std::fill(out + taken, out + count, 0.0f);
    m_played.fetch_add(taken, std::memory_order_relaxed);
    if (fed && taken < count)
        m_ended.store(true, std::memory_order_release);
}

double RecordingSource::position() const
{
    const double rate = m_rate.load(std::memory_order_acquire);
    if (rate <= 0.0)
        return m_from;
    return m_from + static_cast<double>(m_played.load(std::memory_order_relaxed)) / rate;
}

std::string RecordingSource::error() const
{
    return m_failed.load(std::memory_order_acquire) ? m_error : std::string();
}

} // namespace recording
