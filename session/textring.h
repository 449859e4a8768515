// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Lines of text handed from one thread to another with no lock: one writer,
// one reader, a fixed buffer made beforehand. A line goes whole or not at
// all, so that what the reader writes out never holds half a line; the
// writer is told when it did not fit. Standard C++ only.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace session {

class TextRing
{
public:
    // Room for at least `capacity` bytes.
    explicit TextRing(std::size_t capacity)
        : m_buffer(std::bit_ceil(std::max<std::size_t>(capacity, 2)))
        , m_mask(m_buffer.size() - 1)
    {}

    // The writer's: copies all of `text`, or nothing where it does not fit
    // (false then).
    bool write(std::string_view text) noexcept
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        const std::size_t tail = m_tail.load(std::memory_order_acquire);
        if (text.size() > m_buffer.size() - (head - tail))
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            m_buffer[(head + i) & m_mask] = text[i];
        m_head.store(head + text.size(), std::memory_order_release);
        return true;
    }

    // The reader's: appends all there is to `out`.
    void readInto(std::string &out)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t head = m_head.load(std::memory_order_acquire);
        for (std::size_t i = tail; i != head; ++i)
            out += m_buffer[i & m_mask];
        m_tail.store(head, std::memory_order_release);
    }

private:
    std::vector<char> m_buffer;
    std::size_t m_mask;
    // Bytes ever written and read: they wrap round, and their difference
    // stays right, as unsigned numbers do.
    std::atomic<std::size_t> m_head{0};
    std::atomic<std::size_t> m_tail{0};
};

} // namespace session
