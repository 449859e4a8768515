// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The pitch of a voice or an instrument, from the samples of a microphone:
// standard C++ only, tested on synthesised sound whose pitch is known exactly.
//
// Every hundredth of a second of sound fed it gives a reading. A first look
// (PeriodFinder) says whether the sound is periodic and roughly with what
// period, and keeps out of the octaves above and below; then two frames a
// whole number of periods apart (PeriodRefiner) give the period to hundredths
// of a cent. A reading follows the pitch as it moves (a vibrato, a glide);
// its steady value is the note's average (NoteAverage), for the readout,
// and while the pitch glides or runs from note to note, the pitch now, said
// to be moving.
//
// The tracker allocates everything when it is made: feeding it allocates
// nothing, takes no lock and does no I/O, so that it can run on the thread
// that drains the microphone, and costs 1 to 3 % of one core.

#include "pitch/noteaverage.h"
#include "pitch/periodfinder.h"
#include "pitch/periodrefiner.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pitch {

// The pitches read: a bass voice's lowest and a cello's C2 to the top of a
// bansuri's and a violin's upper register. A vibrato may take a pitch at
// either end half a semitone beyond; a pitch further out is not read at all.
inline constexpr double kLowest = 50.0;
inline constexpr double kHighest = 2500.0;
inline constexpr double kBeyondRange = 50.0; // cents

inline constexpr int kReadingsPerSecond = 100;

struct Reading {
    double time = 0.0;      // seconds of sound fed when it was made
    bool pitched = false;   // false for silence, breath and noise
    double frequency = 0.0; // Hz, as the pitch is now: for a trace; 0 when unpitched
    double steady = 0.0;    // Hz, the note held so far, averaged: for a readout
    double clarity = 0.0;   // how periodic the sound is, 0 to 1
    bool moving = false;    // the pitch glides or runs: steady is the pitch now, not a note held
};

class Tracker
{
public:
    explicit Tracker(double sampleRate);

    double sampleRate() const { return m_rate; }

    // Feeds samples (any number, in [-1, 1]) and calls onReading(const
    // Reading &) for each reading that falls due among them.
    template <typename OnReading> void feed(std::span<const float> samples, OnReading &&onReading)
    {
        for (const float sample : samples) {
            if (take(sample))
                onReading(read());
        }
    }

    // Forgets all it has heard: the next sound starts a new note.
    void reset();

private:
    // Stores a sample; true when a reading falls due.
    bool take(float sample);
    Reading read();

    // Where the sound that is playing now began, as far back as can be told
    // (a whole number of samples fed); judged by its energy, one `period` at
    // a time, so that a low tone's own waveform does not look like its start.
    std::uint64_t onset(double period) const;
    double recentEnergy(std::size_t blocks) const;
    // Samples fed since `from`, up to the first look's window.
    std::size_t heardSince(std::uint64_t from) const;
    std::span<const double> lastSamples(std::size_t count) const;
    // Ends the note heard: at a silence, or where the sound goes on but its
    // note could no longer be read (a run of notes may go on).
    void endNote(bool silence = true);

    double m_rate;
    std::size_t m_hop;
    std::size_t m_block;         // samples in one energy block (a millisecond)
    std::size_t m_shortestFrame; // of the refiner's frames
    std::size_t m_targetSpan;    // both its frames and the lag between them
    double m_longestPeriod;
    double m_silence; // mean square energy below which nothing is heard

    double m_dcIn = 0.0; // the DC blocker's last input and output
    double m_dcOut = 0.0;
    double m_dcPole;

    std::vector<double> m_history; // the latest samples, filtered; compacted when full
    std::size_t m_filled = 0;
    std::size_t m_keep;
    std::uint64_t m_fed = 0;
    std::size_t m_sinceReading = 0;

    std::vector<double> m_blockEnergy; // a ring of each millisecond's energy
    std::size_t m_blocksDone = 0;
    double m_blockSum = 0.0;
    std::size_t m_inBlock = 0;

    PeriodFinder m_finder;
    PeriodRefiner m_refiner;
    NoteAverage m_average;

    // The note being heard: where it began, its period as last read, and
    // the readings in a row that missed it or said another note.
    bool m_inNote = false;
    std::uint64_t m_noteStart = 0;
    std::uint64_t m_heardFrom = 0; // where the sound of the note began
    double m_period = 0.0;
    int m_misses = 0;
    int m_otherNote = 0;
    // Since a miss, readings stand only once two in a row agree.
    bool m_unsure = false;
    bool m_confirming = false;
};

} // namespace pitch
