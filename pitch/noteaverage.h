// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The readout of a held note: its pitch averaged over the last half second,
// each reading counted by how much it can be trusted. A steady tone's
// readout then stands still to a hundredth of a cent, and a sung vibrato
// reads at its centre, while the trace shows every reading as it comes. A
// new note, or a glide far from the average, starts the average afresh, so
// the readout never lags a change of note by more than a reading or two.

#include <cstddef>
#include <vector>

namespace pitch {

class NoteAverage
{
public:
    // Room for `readings` readings: as many as the span holds.
    NoteAverage(std::size_t readings, double span);

    void clear();
    bool empty() const { return m_count == 0; }

    // A reading of `cents` (of any fixed reference) at `time` (seconds),
    // counted by `weight` (the inverse of its variance, to any scale).
    void add(double time, double cents, double weight);

    // The weighted mean of the readings of the last span before the latest.
    double cents() const;

private:
    struct Entry {
        double time;
        double cents;
        double weight;
    };
    std::vector<Entry> m_entries; // a ring
    std::size_t m_next = 0;
    std::size_t m_count = 0;
    double m_span;
};

} // namespace pitch
