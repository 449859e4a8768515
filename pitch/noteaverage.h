// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The readout of a held note: its pitch averaged over the last half second,
// each reading counted by how much it can be trusted. A steady tone's
// readout then stands still to a hundredth of a cent, and a sung vibrato
// reads at its centre, while the trace shows every reading as it comes.
//
// The average is a robust one: readings far from the rest (a few hundredths
// of a second of sound lost on the way from the microphone, which shifts the
// frames apart) are left out of it. A glide that takes the pitch far from
// the average for several readings in a row starts it afresh, so that the
// readout follows a change of note within a few hundredths of a second.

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

    // The average of the readings of the last span before the latest.
    double cents() const { return m_average; }

private:
    struct Entry {
        double time;
        double cents;
        double weight;
    };
    const Entry &fromLatest(std::size_t back) const;
    double average();

    std::vector<Entry> m_entries; // a ring
    std::size_t m_next = 0;
    std::size_t m_count = 0;
    double m_span;
    double m_average = 0.0;
    std::vector<Entry> m_sorted; // room to sort the span's readings in
};

} // namespace pitch
