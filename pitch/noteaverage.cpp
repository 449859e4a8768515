// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/noteaverage.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <span>

namespace pitch {

namespace {

// Further than this from the average, a reading is a glide away or another
// note, not a wobble about the same one: a sung vibrato swings less either
// way (a wide one, half a semitone). It takes this many such readings in a
// row, on the same side, to start the average afresh; fewer are a stretch
// of sound gone wrong.
constexpr double kNewNote = 75.0;
constexpr std::size_t kInARow = 4;
constexpr double kYoungNewNote = 50.0;
// Beyond the readings' own spread (see kSpreads) for this many readings in a
// row, on the same side, the pitch is gliding away: a meend. Fewer are sound
// lost on the way, which spoils up to five.
constexpr std::size_t kGlidingAway = 6;
// A reading further from the median than this many times the readings'
// median distance from it (and at least the floor) is left out.
constexpr double kSpreads = 3.0;
constexpr double kLeastLeftOut = 5.0;
// Half a reading's time: the Hann window's ends lie that far beyond the
// first and the last reading, so that both count.
constexpr double kHalfStep = 0.005;
// The window spans the whole span where the readings spread this far
// (cents, the weighted median distance from their median: a vibrato of
// ±12 cents or more), and this much where they spread no further than
// kNarrow; between the two, in proportion.
constexpr double kWide = 20.0;
constexpr double kNarrow = 2.0;
constexpr double kShortestSpan = 0.3;
// The average drifts when it moves further than this over each of the last
// two spans of kDriftReadings readings, the same way: a meend of 200 cents
// in a second does, a vibrato heard for a second or more moves it by a
// cent or two.
constexpr double kDrift = 6.0;
constexpr std::size_t kDriftReadings = 10;
// Notes shorter than this, one after another, are a run (a taan), not
// notes held.
constexpr double kRun = 0.3;

// The weighted median of entries sorted by `key`.
template <typename Entries, typename Key> double weightedMedian(const Entries &sorted, Key key)
{
    double total = 0.0;
    for (const auto &entry : sorted)
        total += entry.weight;
    double below = 0.0;
    for (const auto &entry : sorted) {
        below += entry.weight;
        if (below >= total / 2.0)
            return key(entry);
    }
    return key(sorted.back());
}

} // namespace

NoteAverage::NoteAverage(std::size_t readings, double span)
    : m_entries(readings)
    , m_span(span)
    , m_sorted(readings)
    , m_centres(2 * kDriftReadings + 1)
{
    assert(readings >= kInARow);
}

void NoteAverage::clear()
{
    m_glided = -1e9;
    m_count = 0;
    m_next = 0;
    m_centresCount = 0;
    m_lastNote = 1e9;
}

void NoteAverage::nextNote()
{
    if (m_count > 0)
        m_lastNote = m_latest - m_noteBegan;
    m_count = 0;
    m_centresCount = 0;
}

void NoteAverage::beginNote(double time)
{
    // The averages before it are kept: a glide that began the note afresh
    // is still seen to drift.
    m_noteBegan = time;
}

const NoteAverage::Entry &NoteAverage::fromLatest(std::size_t back) const
{
    const std::size_t size = m_entries.size();
    return m_entries[(m_next + size - 1 - back) % size];
}

void NoteAverage::add(double time, double cents, double weight)
{
    m_entries[m_next] = {time, cents, weight, weight, 0.0};
    m_next = (m_next + 1) % m_entries.size();
    if (m_count == 0) {
        beginNote(time);
        m_centresCount = 0;
    }
    if (m_count < m_entries.size())
        ++m_count;
    m_latest = time;
    // Another note, or a glide away from this one: the last few readings
    // begin the average afresh. A note of less than a vibrato's cycle has
    // no centre yet to be away from: another note lies beyond all its
    // readings, and no glide is told from a vibrato.
    const bool young = time - m_noteBegan < kRun;
    double lowest = m_average;
    double highest = m_average;
    if (young && m_count > kInARow) {
        lowest = fromLatest(kInARow).cents;
        highest = lowest;
        for (std::size_t i = kInARow + 1; i < m_count; ++i) {
            lowest = std::min(lowest, fromLatest(i).cents);
            highest = std::max(highest, fromLatest(i).cents);
        }
    }
    const auto away = [&](std::size_t readings, double reach) {
        if (m_count <= readings)
            return false;
        std::size_t above = 0;
        std::size_t below = 0;
        for (std::size_t i = 0; i < readings; ++i) {
            above += fromLatest(i).cents > highest + reach ? 1U : 0U;
            below += fromLatest(i).cents < lowest - reach ? 1U : 0U;
        }
        return above == readings || below == readings;
    };
    for (const std::size_t readings : {kInARow, kGlidingAway}) {
        if (young && readings == kGlidingAway)
            break;
        if (away(readings, readings == kInARow ? (young ? kYoungNewNote : kNewNote) : m_reach)) {
            const double began = fromLatest(readings - 1).time;
            if (readings == kGlidingAway)
                m_glided = began;
            m_lastNote = began - m_noteBegan;
            m_count = readings;
            beginNote(began);
            break;
        }
    }
    m_average = average();
    m_centres[m_centresCount % m_centres.size()] = m_average;
    ++m_centresCount;
}

bool NoteAverage::moving() const
{
    if (m_count == 0)
        return false;
    if (m_lastNote < kRun && m_latest - m_noteBegan < kRun)
        return true;
    if (m_latest - m_glided < kRun)
        return true;
    // The average drifts one way over the last two tenths of a second, each
    // tenth: a vibrato's wobbles it to and fro, while a note is young.
    const auto back = [&](std::size_t readings) {
        readings = std::min(m_centresCount - 1, readings);
        return m_average - m_centres[(m_centresCount - 1 - readings) % m_centres.size()];
    };
    const double lately = back(kDriftReadings);
    const double before = back(2 * kDriftReadings) - lately;
    return std::abs(lately) > kDrift &&
           (m_centresCount <= kDriftReadings + 1 ||
            (std::abs(before) > kDrift && (lately > 0.0) == (before > 0.0)));
}

double NoteAverage::average()
{
    const double latest = fromLatest(0).time;
    std::size_t n = 0;
    for (; n < m_count && fromLatest(n).time >= latest - m_span; ++n)
        m_sorted[n] = fromLatest(n);
    const auto begin = m_sorted.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(n);
    // A Hann window over the last `span` seconds, or over the readings' own
    // time where the note is shorter.
    const double oldest = m_sorted[n - 1].time;
    const auto weigh = [&](double span) {
        const double first = std::max(oldest, latest - span) - kHalfStep;
        const double width = latest + kHalfStep - first;
        for (auto entry = begin; entry != end; ++entry) {
            const double s = std::sin(std::numbers::pi * (entry->time - first) / width);
            entry->weight = entry->time > first ? entry->trust * s * s : 0.0;
        }
    };
    const auto byCents = [](const Entry &a, const Entry &b) { return a.cents < b.cents; };
    const auto centsOf = [](const Entry &entry) { return entry.cents; };
    weigh(m_span);
    std::sort(begin, end, byCents);
    double median = weightedMedian(std::span(begin, end), centsOf);
    // The spread: the weighted median of each reading's distance from it.
    for (auto entry = begin; entry != end; ++entry)
        entry->distance = std::abs(entry->cents - median);
    std::sort(begin, end, [](const Entry &a, const Entry &b) { return a.distance < b.distance; });
    const double spread =
        weightedMedian(std::span(begin, end), [](const Entry &entry) { return entry.distance; });
    const double reach = std::max(kLeastLeftOut, kSpreads * spread);
    m_reach = reach;
    // A note held without vibrato needs no long window, and a long one would
    // trail a pitch that drifts (a plucked string's as it rings): the
    // window shortens as the spread narrows.
    const double wide = std::clamp((spread - kNarrow) / (kWide - kNarrow), 0.0, 1.0);
    weigh(kShortestSpan + wide * (m_span - kShortestSpan));
    std::sort(begin, end, byCents);
    median = weightedMedian(std::span(begin, end), centsOf);
    double sum = 0.0;
    double weights = 0.0;
    for (auto entry = begin; entry != end; ++entry) {
        if (std::abs(entry->cents - median) > reach)
            continue;
        sum += entry->weight * (entry->cents - median);
        weights += entry->weight;
    }
    return median + (weights > 0.0 ? sum / weights : 0.0);
}

} // namespace pitch
