// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "trace/pitchtrace.h"

// Every point is written now, so that the memory is the process's from the
// start: a ring that the system hands out page by page as it fills would
// grow the process for half an hour.
PitchTrace::PitchTrace()
    : m_points(kCapacity, Point{0.0f, 0.0f})
{}

void PitchTrace::add(double time, double frequency)
{
    if (m_size == 0)
        m_origin = time;
    const Point point{static_cast<float>(time - m_origin), static_cast<float>(frequency)};
    if (m_size < kCapacity) {
        m_points[slot(m_size)] = point;
        ++m_size;
        return;
    }
    m_points[m_first] = point;
    m_first = (m_first + 1) % kCapacity;
}

void PitchTrace::clear()
{
    m_first = 0;
    m_size = 0;
}

std::size_t PitchTrace::firstFrom(double time) const
{
    std::size_t low = 0;
    std::size_t high = m_size;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (this->time(middle) < time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
