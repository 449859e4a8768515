// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// What the program has sent to be played (the drone, a Play, Sound Sa),
// sample by sample, and when each sample is heard: the reference from which
// the Practice window takes the program's own sound out of what its
// microphone hears. Standard C++ only.
//
// Each stream that plays writes on a track of its own, on the sound
// library's thread, as it hands its samples to the server: no allocation, no
// lock, no I/O (the memory is made with the PlayedSound). One reader (the
// listener's worker) mixes the tracks for any stretch of time. Times are
// counted in samples at kRate on the monotonic clock, which the microphone's
// side stamps its samples with too; so the two meet without a word between
// their threads.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

// Where a stream's samples lie in time, from the stream's estimates of when
// they are heard. The estimates wobble from one request to the next, wander
// by several milliseconds over seconds (PulseAudio's smoothed timing), and
// swing for a moment after the stream ran dry, while the samples themselves
// are heard one after another, as the server counts them. Taken as they
// come, the estimates would move the program's sound against what the
// microphone hears, and the canceller would have to learn the room afresh
// at every move. So the samples follow on from the last, and only a step in
// the estimate that lasts (the stream ran dry, or lost samples on the way)
// places them anew. Real-time safe.
class SampleTimeline
{
public:
    // A step is larger than this, and lasts this many estimates in a row.
    static constexpr std::int64_t kStep = 48000 / 200; // 5 ms at 48 kHz
    static constexpr int kLasting = 25;

    // The time of samples estimated to be heard from `estimate` on, that
    // follow `gone` samples after the last placed.
    std::int64_t place(std::int64_t estimate, std::int64_t gone) noexcept
    {
        if (!m_known) {
            m_known = true;
            m_next = estimate;
            m_wander = 0.0;
            m_stepped = 0;
            return estimate;
        }
        m_next += gone;
        const auto off = static_cast<double>(estimate - m_next);
        if (std::abs(off - m_wander) > static_cast<double>(kStep)) {
            if (++m_stepped == kLasting) {
                m_next = estimate;
                m_wander = 0.0;
                m_stepped = 0;
            }
            return m_next;
        }
        m_stepped = 0;
        // The wandering, followed over a hundred estimates or so.
        m_wander += 0.01 * (off - m_wander);
        return m_next;
    }
    // The next samples start afresh.
    void forget() noexcept { m_known = false; }

private:
    std::int64_t m_next = 0;
    double m_wander = 0.0;
    int m_stepped = 0; // estimates in a row that lay a step away
    bool m_known = false;
};

class PlayedSound
{
public:
    static constexpr int kRate = 48000;

    // Now, in samples at kRate on the monotonic clock.
    static std::int64_t now() noexcept
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(since).count() * kRate /
               1'000'000;
    }
    static std::int64_t samplesIn(std::uint64_t microseconds) noexcept
    {
        return static_cast<std::int64_t>(microseconds * kRate / 1'000'000);
    }

    // One stream's samples, as it plays them.
    class Track
    {
    public:
        // On the stream's thread: `count` samples that are heard from
        // `time` on, as the stream estimates it.
        void add(const float *samples, std::size_t count, std::int64_t time) noexcept
        {
            if (count == 0)
                return;
            time = m_timeline.place(time, m_placed);
            m_placed = static_cast<std::int64_t>(count);
            const std::uint64_t start = m_written.load(std::memory_order_relaxed);
            for (std::size_t i = 0; i < count; ++i)
                m_ring[(start + i) & kRingMask].store(samples[i], std::memory_order_relaxed);
            m_written.store(start + count, std::memory_order_release);
            const std::uint64_t index = m_blockCount.load(std::memory_order_relaxed);
            Block &block = m_blocks[index % kBlocks];
            block.time.store(time, std::memory_order_relaxed);
            block.start.store(start, std::memory_order_relaxed);
            block.count.store(count, std::memory_order_relaxed);
            m_blockCount.store(index + 1, std::memory_order_release);
        }

        // On the stream's thread (or with its lock held): the stream ended
        // at `time`, and what it had handed over for later is never heard.
        void cut(std::int64_t time) noexcept
        {
            const std::uint64_t blocks = m_blockCount.load(std::memory_order_relaxed);
            for (std::uint64_t back = 1; back <= std::min<std::uint64_t>(blocks, kBlocks); ++back) {
                Block &block = m_blocks[(blocks - back) % kBlocks];
                const std::int64_t from = block.time.load(std::memory_order_relaxed);
                const auto count = static_cast<std::int64_t>(block.count.load());
                if (from + count <= time)
                    break;
                block.count.store(static_cast<std::size_t>(std::max<std::int64_t>(0, time - from)),
                                  std::memory_order_release);
            }
            m_timeline.forget();
            m_placed = 0;
        }

    private:
        friend class PlayedSound;
        // About five seconds of sound, far more than a stream hands over
        // ahead of time or the reader looks back.
        static constexpr std::size_t kRingSamples = std::size_t{1} << 18;
        static constexpr std::size_t kRingMask = kRingSamples - 1;
        static constexpr std::size_t kBlocks = 1024;

        struct Block {
            std::atomic<std::int64_t> time{0};
            std::atomic<std::uint64_t> start{0};
            std::atomic<std::size_t> count{0};
        };

        // Adds what this track plays over [time, time + count) to `out`.
        void mix(std::int64_t time, float *out, std::size_t count) const noexcept
        {
            const auto end = time + static_cast<std::int64_t>(count);
            const std::uint64_t blocks = m_blockCount.load(std::memory_order_acquire);
            for (std::uint64_t back = 1; back <= std::min<std::uint64_t>(blocks, kBlocks); ++back) {
                const Block &block = m_blocks[(blocks - back) % kBlocks];
                const std::int64_t from = block.time.load(std::memory_order_relaxed);
                const std::uint64_t start = block.start.load(std::memory_order_relaxed);
                const auto length =
                    static_cast<std::int64_t>(block.count.load(std::memory_order_acquire));
                // Blocks come in order of time, but for a new start: one that
                // ends before the stretch, long before, ends the look back.
                if (from + length <= time) {
                    if (from + length + kRate < time)
                        break;
                    continue;
                }
                const std::int64_t first = std::max(from, time);
                const std::int64_t last = std::min(from + length, end);
                for (std::int64_t t = first; t < last; ++t)
                    out[t - time] +=
                        m_ring[(start + static_cast<std::uint64_t>(t - from)) & kRingMask].load(
                            std::memory_order_relaxed);
            }
        }

        std::unique_ptr<std::atomic<float>[]> m_ring =
            std::make_unique<std::atomic<float>[]>(kRingSamples);
        std::unique_ptr<Block[]> m_blocks = std::make_unique<Block[]>(kBlocks);
        std::atomic<std::uint64_t> m_written{0};
        std::atomic<std::uint64_t> m_blockCount{0};
        SampleTimeline m_timeline; // the writer's own
        std::int64_t m_placed = 0; // samples in the last block added
        std::atomic<bool> m_taken{false};
    };

    // A track for a stream that starts to play, or none while every track
    // is taken (that stream is then not taken out of what is heard).
    Track *claim() noexcept
    {
        for (Track &track : m_tracks) {
            bool free = false;
            if (track.m_taken.compare_exchange_strong(free, true, std::memory_order_acq_rel)) {
                track.m_timeline.forget();
                track.m_placed = 0;
                return &track;
            }
        }
        return nullptr;
    }
    static void release(Track *track) noexcept
    {
        if (track)
            track->m_taken.store(false, std::memory_order_release);
    }

    // The reader's: adds what was heard over [time, time + count) to `out`.
    void mix(std::int64_t time, float *out, std::size_t count) const noexcept
    {
        for (const Track &track : m_tracks)
            track.mix(time, out, count);
    }

private:
    // A drone, a Play, Sound Sa, and streams on their way out.
    std::array<Track, 6> m_tracks;
};
