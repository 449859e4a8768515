// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/noteaverage.h"

#include <cassert>
#include <cmath>

namespace pitch {

namespace {

// Further than this from the average, a reading is a new note or a glide,
// not a wobble about the same one: a sung vibrato swings less either way.
constexpr double kNewNote = 50.0;

} // namespace

NoteAverage::NoteAverage(std::size_t readings, double span)
    : m_entries(readings)
    , m_span(span)
{
    assert(readings > 0);
}

void NoteAverage::clear()
{
    m_count = 0;
    m_next = 0;
}

void NoteAverage::add(double time, double cents, double weight)
{
    if (m_count > 0 && std::abs(cents - this->cents()) > kNewNote)
        clear();
    m_entries[m_next] = {time, cents, weight};
    m_next = (m_next + 1) % m_entries.size();
    if (m_count < m_entries.size())
        ++m_count;
}

double NoteAverage::cents() const
{
    if (m_count == 0)
        return 0.0;
    const std::size_t size = m_entries.size();
    const Entry &latest = m_entries[(m_next + size - 1) % size];
    double sum = 0.0;
    double weights = 0.0;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Entry &entry = m_entries[(m_next + size - 1 - i) % size];
        if (entry.time < latest.time - m_span)
            break;
        sum += entry.weight * (entry.cents - latest.cents);
        weights += entry.weight;
    }
    return latest.cents + sum / weights;
}

} // namespace pitch
