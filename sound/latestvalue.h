// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Hands a value from one thread to another without a lock: the writer
// publishes, and the reader takes the latest value published, whenever it
// looks. Neither ever waits for the other, so the reader can be a sound
// library's thread, which must not wait for the GUI's. Values published
// between two looks are passed over: only the latest counts (a new tuning,
// say). One writer and one reader only.
//
// Three slots: the writer's, the reader's, and one between them that the two
// swap theirs with, atomically; the value in a slot is only ever touched by
// the thread that holds it.

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>

template <typename T> class LatestValue
{
    static_assert(std::is_trivially_copyable_v<T>, "copied without allocating or locking");

public:
    explicit LatestValue(const T &first = T()) { m_slots.fill(first); }

    // The writer's side.
    void publish(const T &value)
    {
        m_slots[m_writing] = value;
        m_writing = m_between.exchange(m_writing | kFresh, std::memory_order_acq_rel) & kSlot;
    }

    // The reader's side: true, with the latest value in `value`, if one was
    // published since the last take.
    bool take(T &value)
    {
        if (!(m_between.load(std::memory_order_relaxed) & kFresh))
            return false;
        m_reading = m_between.exchange(m_reading, std::memory_order_acq_rel) & kSlot;
        value = m_slots[m_reading];
        return true;
    }

private:
    static constexpr std::uint8_t kSlot = 3;
    static constexpr std::uint8_t kFresh = 4;

    std::array<T, 3> m_slots;
    std::uint8_t m_writing = 0; // the writer's alone
    std::atomic<std::uint8_t> m_between{1};
    std::uint8_t m_reading = 2; // the reader's alone
};
