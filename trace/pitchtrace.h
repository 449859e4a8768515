// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

// The pitch heard over the session, as the trace draws it: each reading's
// time (seconds on a clock that only moves on) and frequency, 0 where
// nothing pitched was heard. A ring of fixed size, made and filled in when
// the trace is made: it holds the last 32 minutes of readings, at the
// tracker's hundred a second, and never grows, however long the session.
class PitchTrace
{
public:
    static constexpr std::size_t kCapacity = std::size_t{32} * 60 * 100;

    PitchTrace();

    void add(double time, double frequency);
    void clear();
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    // The readings kept, the oldest first.
    double time(std::size_t i) const
    {
        return m_origin + static_cast<double>(m_points[slot(i)].time);
    }
    double frequency(std::size_t i) const
    {
        return static_cast<double>(m_points[slot(i)].frequency);
    }
    double earliest() const { return empty() ? 0.0 : time(0); }
    double latest() const { return empty() ? 0.0 : time(m_size - 1); }
    // The first reading at or after `time`; size() where there is none.
    std::size_t firstFrom(double time) const;

private:
    // Eight bytes a reading, 1.5 MB in all: a float's time is exact to a
    // millisecond for two hours from the session's start, and a float's
    // frequency to a ten-thousandth of a cent.
    struct Point {
        float time; // from m_origin
        float frequency;
    };
    std::size_t slot(std::size_t i) const { return (m_first + i) % kCapacity; }

    std::vector<Point> m_points;
    std::size_t m_first = 0;
    std::size_t m_size = 0;
    double m_origin = 0.0;
};
