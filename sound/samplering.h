// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Samples handed from the thread that drains a record stream to the thread
// that reads them, with no lock: one writer, one reader, a fixed buffer made
// beforehand. The writer never waits and never allocates; what does not fit
// is dropped and counted, so the reader can tell that the sound broke off.
// Standard C++ only.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <semaphore>
#include <vector>

class SampleRing
{
public:
    // Room for at least `capacity` samples.
    explicit SampleRing(std::size_t capacity)
        : m_buffer(std::bit_ceil(std::max<std::size_t>(capacity, 2)))
        , m_mask(m_buffer.size() - 1)
    {}

    // The writer's: copies what fits of `count` samples and wakes the reader.
    void write(const float *samples, std::size_t count) noexcept
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        const std::size_t tail = m_tail.load(std::memory_order_acquire);
        const auto room = m_buffer.size() - (head - tail);
        const std::size_t taken = std::min(count, room);
        for (std::size_t i = 0; i < taken; ++i)
            m_buffer[(head + i) & m_mask] = samples[i];
        m_head.store(head + taken, std::memory_order_release);
        if (taken < count)
            m_dropped.fetch_add(count - taken, std::memory_order_relaxed);
        wake();
    }

    // The reader's: copies up to `count` samples out; how many it copied.
    std::size_t read(float *out, std::size_t count) noexcept
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t head = m_head.load(std::memory_order_acquire);
        const std::size_t taken = std::min(count, head - tail);
        for (std::size_t i = 0; i < taken; ++i)
            out[i] = m_buffer[(tail + i) & m_mask];
        m_tail.store(tail + taken, std::memory_order_release);
        return taken;
    }

    // The reader's: waits until samples may have come, or `timeout`.
    void waitFor(std::chrono::milliseconds timeout) { (void)m_woken.try_acquire_for(timeout); }

    // Anyone's: ends the reader's wait at once.
    void wake() noexcept
    {
        // One wake pending is enough: the reader reads all there is.
        if (!m_pending.exchange(true, std::memory_order_acq_rel))
            m_woken.release();
    }
    // The reader's, before it reads: a wake from now on is a new one.
    void woken() noexcept { m_pending.exchange(false, std::memory_order_acq_rel); }

    // Samples dropped for want of room, since the ring was made.
    std::uint64_t dropped() const noexcept { return m_dropped.load(std::memory_order_relaxed); }

    // When a sample was heard, on a clock of the writer's choosing (the
    // monotonic one, in samples: see PlayedSound): the sample that is
    // `index` samples into the ring (of all ever written) was heard at
    // `time`, and those after it one sample apart.
    struct Stamp {
        std::uint64_t index = 0;
        std::int64_t time = 0;
    };
    // The writer's: the next sample it writes was heard at `time`.
    void stamp(std::int64_t time) noexcept
    {
        // A sequence lock: odd while the two halves are written.
        const std::uint32_t sequence = m_stampSequence.load(std::memory_order_relaxed);
        m_stampSequence.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        m_stampIndex.store(m_head.load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_stampTime.store(time, std::memory_order_relaxed);
        m_stampSequence.store(sequence + 2, std::memory_order_release);
    }
    // The reader's: the writer's last stamp, if it stamps at all.
    std::optional<Stamp> lastStamp() const noexcept
    {
        for (;;) {
            const std::uint32_t before = m_stampSequence.load(std::memory_order_acquire);
            if (before == 0)
                return std::nullopt;
            const Stamp stamp{m_stampIndex.load(std::memory_order_relaxed),
                              m_stampTime.load(std::memory_order_relaxed)};
            std::atomic_thread_fence(std::memory_order_acquire);
            if ((before & 1U) == 0 && m_stampSequence.load(std::memory_order_relaxed) == before)
                return stamp;
        }
    }
    // The reader's: samples it has read, ever.
    std::uint64_t samplesRead() const noexcept { return m_tail.load(std::memory_order_relaxed); }

private:
    std::vector<float> m_buffer;
    std::size_t m_mask;
    // Samples ever written and read: they wrap round, and their difference
    // stays right, as unsigned numbers do.
    std::atomic<std::size_t> m_head{0};
    std::atomic<std::size_t> m_tail{0};
    std::atomic<std::uint64_t> m_dropped{0};
    std::atomic<std::uint32_t> m_stampSequence{0};
    std::atomic<std::uint64_t> m_stampIndex{0};
    std::atomic<std::int64_t> m_stampTime{0};
    std::atomic<bool> m_pending{false};
    // Counting, not binary: a wake that comes as a wait times out leaves a
    // count behind, and the next wait then returns at once, which is harmless.
    std::counting_semaphore<> m_woken{0};
};
