// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <deque>

// The pitch heard over the last ten seconds, as the trace draws it: each
// reading's time (seconds on a clock that only moves on) and frequency, 0
// where nothing pitched was heard.
class PitchTrace
{
public:
    static constexpr double kSeconds = 10.0;

    struct Point {
        double time;
        double frequency;
    };

    void add(double time, double frequency)
    {
        m_points.push_back({time, frequency});
        while (!m_points.empty() && m_points.front().time < time - kSeconds - 0.5)
            m_points.pop_front();
    }
    void clear() { m_points.clear(); }
    bool empty() const { return m_points.empty(); }
    double latest() const { return m_points.empty() ? 0.0 : m_points.back().time; }
    const std::deque<Point> &points() const { return m_points; }

private:
    std::deque<Point> m_points;
};
