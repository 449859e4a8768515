// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/noteaverage.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>

namespace pitch {

namespace {

// Further than this from the average, a reading is a glide away or another
// note, not a wobble about the same one: a sung vibrato swings less either
// way. It takes this many such readings in a row, on the same side, to start
// the average afresh; fewer are a stretch of sound gone wrong.
constexpr double kNewNote = 50.0;
constexpr std::size_t kInARow = 4;
// A reading further from the median than this many times the readings'
// median distance from it (and at least the floor) is left out.
constexpr double kSpreads = 3.0;
constexpr double kLeastLeftOut = 5.0;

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
{
    assert(readings >= kInARow);
}

void NoteAverage::clear()
{
    m_count = 0;
    m_next = 0;
}

const NoteAverage::Entry &NoteAverage::fromLatest(std::size_t back) const
{
    const std::size_t size = m_entries.size();
    return m_entries[(m_next + size - 1 - back) % size];
}

void NoteAverage::add(double time, double cents, double weight)
{
    m_entries[m_next] = {time, cents, weight};
    m_next = (m_next + 1) % m_entries.size();
    if (m_count < m_entries.size())
        ++m_count;
    // A glide far away, or another note: the last few readings begin the
    // average afresh.
    if (m_count > kInARow) {
        bool away = true;
        for (std::size_t i = 0; i < kInARow && away; ++i) {
            const double off = fromLatest(i).cents - m_average;
            away = std::abs(off) > kNewNote && (off > 0) == (cents - m_average > 0);
        }
        if (away)
            m_count = kInARow;
    }
    m_average = average();
}

double NoteAverage::average()
{
    const double latest = fromLatest(0).time;
    std::size_t n = 0;
    for (; n < m_count && fromLatest(n).time >= latest - m_span; ++n)
        m_sorted[n] = fromLatest(n);
    const auto begin = m_sorted.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(n);
    std::sort(begin, end, [](const Entry &a, const Entry &b) { return a.cents < b.cents; });
    const double median =
        weightedMedian(std::span(begin, end), [](const Entry &entry) { return entry.cents; });
    // The spread: the weighted median of each reading's distance from it.
    for (auto entry = begin; entry != end; ++entry)
        entry->time = std::abs(entry->cents - median); // reused for the distance
    std::sort(begin, end, [](const Entry &a, const Entry &b) { return a.time < b.time; });
    const double spread =
        weightedMedian(std::span(begin, end), [](const Entry &entry) { return entry.time; });
    const double reach = std::max(kLeastLeftOut, kSpreads * spread);
    double sum = 0.0;
    double weights = 0.0;
    for (auto entry = begin; entry != end; ++entry) {
        if (entry->time > reach)
            continue;
        sum += entry->weight * (entry->cents - median);
        weights += entry->weight;
    }
    return median + (weights > 0.0 ? sum / weights : 0.0);
}

} // namespace pitch
