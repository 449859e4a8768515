// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The readout of a held note: its pitch averaged over the last second, each
// reading counted by how much it can be trusted and by a Hann window over
// the time it spans.
// The window takes in several whole cycles of a vibrato (4 to 8 a second)
// and lets none of them in or out abruptly, so a vibrato as wide as a
// semitone reads at its centre and the readout stands still to a cent or
// two, while the trace shows every reading as it comes.
//
// The average is a robust one: readings far from the rest (a few hundredths
// of a second of sound lost on the way from the microphone, which shifts the
// frames apart) are left out of it. A glide that takes the pitch far from
// the average for several readings in a row starts it afresh, so that the
// readout follows a change of note within a few hundredths of a second.
//
// It also tells when the pitch is moving rather than held: while the
// average itself drifts (a meend), or while one short note follows another
// (a taan). A held note with vibrato is not moving once a cycle or two of
// it has been heard.

#include <cstddef>
#include <vector>

namespace pitch {

class NoteAverage
{
public:
    // Room for `readings` readings: as many as the span holds.
    NoteAverage(std::size_t readings, double span);

    // Forgets everything: a note that follows is no part of a run.
    void clear();
    // A new note sung on from the last without a break.
    void nextNote();
    bool empty() const { return m_count == 0; }

    // A reading of `cents` (of any fixed reference) at `time` (seconds),
    // counted by `weight` (the inverse of its variance, to any scale).
    void add(double time, double cents, double weight);

    // The average of the readings of the last span before the latest.
    double cents() const { return m_average; }
    // Whether the pitch moves: the average drifts, or notes run by.
    bool moving() const;

private:
    struct Entry {
        double time;
        double cents;
        double trust;    // as added
        double weight;   // trust, and the window's
        double distance; // from the median
    };
    const Entry &fromLatest(std::size_t back) const;
    double average();
    void beginNote(double time);

    std::vector<Entry> m_entries; // a ring
    std::size_t m_next = 0;
    std::size_t m_count = 0;
    double m_span;
    double m_average = 0.0;
    double m_reach = 0.0;        // readings further than this from it are left out
    std::vector<Entry> m_sorted; // room to sort the span's readings in

    double m_noteBegan = 0.0;      // the current note's first reading
    double m_latest = 0.0;         // the latest reading's time
    double m_lastNote = 1e9;       // how long the note before it lasted, in seconds
    double m_glided = -1e9;        // when the pitch last glided away from a note
    std::vector<double> m_centres; // a ring of the latest averages
    std::size_t m_centresCount = 0;
};

} // namespace pitch
