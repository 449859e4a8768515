// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "pitch/tracker.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace pitch {

namespace {

// Below this loudness (mean square; -70 dB below full scale) nothing is
// heard: a microphone's own hiss lies about there.
constexpr double kSilence = 1e-7;
// How periodic the first look must find the sound to start a note, and to
// keep a note that the refiner cannot yet read.
constexpr double kStartNote = 0.8;
// How periodic the first look must find the sound for its own reading to
// stand before the refiner has enough of the note.
constexpr double kSureAtOnce = 0.9;
// How alike the refiner's two frames must be: noise and breath fall far
// below it, a sung tone with a drone 12 dB under it stays above.
constexpr double kFramesAlike = 0.8;
constexpr double kVouchedFramesAlike = 0.6;
// Periods that the first look takes in within a note.
constexpr double kLookPeriods = 24.0;
// Further from the note than this, the first look has found another note.
constexpr double kOtherNote = 50.0;
// A refined period further than this from its guess is a false match.
constexpr double kRefinedAway = 30.0;
// The refined period and the first look agree within this.
constexpr double kLooksAgree = 20.0;
// Two readings in a row agree within this: a vibrato moves less in between.
constexpr double kReadingsAgree = 12.0;
// Readings in a row that may miss a note before it is taken as ended (a
// crack in the voice, a consonant).
constexpr int kMissesAllowed = 3;
// A note's first reading from the refiner comes after this much of it
// (a tenth of a second at the lowest pitch), its best after the longer span.
constexpr double kShortestFrame = 0.010;
constexpr double kTargetSpan = 0.050;
constexpr double kFramePeriods = 2.2;
constexpr std::size_t kFrameStep = 64;
// At most this many periods between the frames: a guess that misses by a
// tenth of a semitone (a vibrato moves that far in a reading) is still
// less than half a period out over them.
constexpr std::size_t kMostPeriods = 32;
// The readout averages this much of a note.
constexpr double kAverageSpan = 1.0;
// The DC blocker's corner: far below any pitch read, so that it shifts no
// phase between frames a few periods apart.
constexpr double kDcCorner = 20.0;

double cents(double frequency) { return 1200.0 * std::log2(frequency); }

std::size_t powerOfTwoFrom(std::size_t n)
{
    std::size_t size = 1;
    while (size < n)
        size *= 2;
    return size;
}

} // namespace

Tracker::Tracker(double sampleRate)
    : m_rate(sampleRate)
    , m_hop(static_cast<std::size_t>(std::lround(sampleRate / kReadingsPerSecond)))
    , m_block(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(sampleRate / 1000.0))))
    , m_shortestFrame(static_cast<std::size_t>(std::ceil(kShortestFrame * sampleRate)))
    , m_targetSpan(static_cast<std::size_t>(std::ceil(kTargetSpan * sampleRate)))
    , m_longestPeriod(sampleRate / kLowest)
    , m_silence(kSilence)
    , m_dcPole(1.0 - 2.0 * std::numbers::pi * kDcCorner / sampleRate)
    , m_finder(powerOfTwoFrom(static_cast<std::size_t>(2.0 * sampleRate / kLowest) + 4),
               sampleRate / (kHighest * std::exp2(kBeyondRange / 1200.0)), sampleRate / kLowest)
    , m_refiner(static_cast<std::size_t>(std::ceil(kFramePeriods * sampleRate / kLowest)),
                sampleRate / kLowest)
    , m_average(static_cast<std::size_t>(kAverageSpan * kReadingsPerSecond) + 2, kAverageSpan)
{
    assert(sampleRate >= 8000.0);
    const auto longestFrame =
        static_cast<std::size_t>(std::ceil(kFramePeriods * m_longestPeriod)) + kFrameStep;
    m_keep = std::max(m_finder.window(), std::max(longestFrame, m_targetSpan) +
                                             static_cast<std::size_t>(std::ceil(m_longestPeriod)) +
                                             m_hop);
    m_history.assign(2 * m_keep, 0.0);
    m_blockEnergy.assign(m_keep / m_block + 2, 0.0);
    reset();
}

void Tracker::reset()
{
    // Silence before the first sample: every look back finds samples there.
    std::fill(m_history.begin(), m_history.end(), 0.0);
    std::fill(m_blockEnergy.begin(), m_blockEnergy.end(), 0.0);
    m_filled = m_keep;
    m_fed = m_keep;
    m_blocksDone = m_keep / m_block;
    m_blockSum = 0.0;
    m_inBlock = 0;
    m_sinceReading = 0;
    m_dcIn = 0.0;
    m_dcOut = 0.0;
    endNote();
}

bool Tracker::take(float sample)
{
    // A DC blocker: a microphone's offset would otherwise count as a
    // correlation at every lag.
    const auto in = static_cast<double>(sample);
    const double out = in - m_dcIn + m_dcPole * m_dcOut;
    m_dcIn = in;
    m_dcOut = out;
    if (m_filled == m_history.size()) {
        std::copy(m_history.end() - static_cast<std::ptrdiff_t>(m_keep), m_history.end(),
                  m_history.begin());
        m_filled = m_keep;
    }
    m_history[m_filled++] = out;
    ++m_fed;
    m_blockSum += out * out;
    if (++m_inBlock == m_block) {
        m_blockEnergy[m_blocksDone % m_blockEnergy.size()] = m_blockSum;
        ++m_blocksDone;
        m_blockSum = 0.0;
        m_inBlock = 0;
    }
    if (++m_sinceReading < m_hop)
        return false;
    m_sinceReading = 0;
    return true;
}

std::size_t Tracker::heardSince(std::uint64_t from) const
{
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(m_fed - std::min(from, m_fed), m_finder.window()));
}

std::span<const double> Tracker::lastSamples(std::size_t count) const
{
    assert(count <= m_filled);
    return {m_history.data() + (m_filled - count), count};
}

double Tracker::recentEnergy(std::size_t blocks) const
{
    blocks = std::clamp<std::size_t>(blocks, 1, m_blockEnergy.size() - 1);
    double sum = 0.0;
    for (std::size_t i = 1; i <= blocks; ++i)
        sum += m_blockEnergy[(m_blocksDone - i) % m_blockEnergy.size()];
    return sum / static_cast<double>(blocks * m_block);
}

std::uint64_t Tracker::onset(double period) const
{
    // Back from now, one period's energy at a time (a period of a steady tone
    // always holds the same energy), to where it falls below a tenth of the
    // latest period's: the note began after that.
    const std::size_t size = m_blockEnergy.size();
    const auto width = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(period / static_cast<double>(m_block))));
    double sum = 0.0;
    for (std::size_t i = 1; i <= width; ++i)
        sum += m_blockEnergy[(m_blocksDone - i) % size];
    const double latest = sum;
    std::size_t back = 1; // the window is blocks back .. back + width - 1 before now
    while (back + width < size - 1 && sum >= 0.1 * latest) {
        sum -= m_blockEnergy[(m_blocksDone - back) % size];
        sum += m_blockEnergy[(m_blocksDone - back - width) % size];
        ++back;
    }
    // The window ending `back - 1` blocks before the last whole block holds
    // next to nothing of the note; the samples not yet in a block are newer.
    return m_fed - m_inBlock - (back - 1) * m_block;
}

void Tracker::endNote(bool silence)
{
    m_inNote = false;
    m_unsure = false;
    m_confirming = false;
    m_misses = 0;
    m_otherNote = 0;
    if (silence)
        m_average.clear();
    else
        m_average.nextNote();
}

Reading Tracker::read()
{
    Reading reading;
    reading.time = static_cast<double>(m_fed - m_keep) / m_rate;
    const std::size_t window = m_finder.window();
    if (recentEnergy(window / m_block) < m_silence) {
        endNote();
        return reading;
    }
    // A sound that has just stopped leaves its tail in the frames: what is
    // left is not a pitch to read, and the frames no longer match.
    const double period = m_inNote ? m_period : m_longestPeriod;
    const auto periodBlocks =
        static_cast<std::size_t>(std::ceil(period / static_cast<double>(m_block))) + 1;
    if (recentEnergy(periodBlocks) < 0.1 * recentEnergy(4 * periodBlocks)) {
        endNote();
        return reading;
    }

    // A note's first look while the window still holds the silence before
    // it: that silence would weaken the match at long lags more than at
    // short ones, and a weak fundamental's half period would win. Only the
    // sound since its onset is looked at. Within a note, the first look
    // takes in the last few dozen periods, no more: a high note's wide
    // vibrato moves too far over the whole window for the look to vouch for
    // the refined period, whose frames lie later.
    const auto recent = static_cast<std::size_t>(std::ceil(kLookPeriods * m_period));
    Period coarse =
        m_inNote ? m_finder.find(lastSamples(std::min(heardSince(m_heardFrom), recent)), m_period)
                 : m_finder.find(lastSamples(window));
    if (!m_inNote && coarse.samples > 0.0) {
        const std::uint64_t from = onset(coarse.samples);
        if (heardSince(from) < window)
            coarse = m_finder.find(lastSamples(heardSince(from)));
    }
    reading.clarity = coarse.clarity;
    const bool startsNote = coarse.samples > 0.0 && coarse.clarity >= kStartNote;
    if (!m_inNote) {
        if (!startsNote)
            return reading;
        // The window may still hold the end of a sound that has stopped,
        // with nothing after it: no note starts there.
        const auto blocks =
            static_cast<std::size_t>(std::ceil(coarse.samples / static_cast<double>(m_block))) + 1;
        if (recentEnergy(blocks) < 0.1 * recentEnergy(4 * blocks))
            return reading;
        m_inNote = true;
        m_period = coarse.samples;
        m_noteStart = onset(coarse.samples);
        m_heardFrom = m_noteStart;
        m_misses = 0;
        m_otherNote = 0;
        m_average.nextNote();
    } else if (startsNote && std::abs(cents(m_period / coarse.samples)) > kOtherNote) {
        // Another note, once two looks agree: a single look can catch the
        // slide between two notes.
        if (++m_otherNote >= 2) {
            m_period = coarse.samples;
            // Sung on without a break, the note began about when the
            // first look's window came to hold more of it than of the last.
            m_noteStart = std::max(onset(coarse.samples), m_fed - window / 2);
            m_otherNote = 0;
            m_misses = 0;
            m_average.nextNote();
        }
    } else {
        m_otherNote = 0;
    }

    const double available = static_cast<double>(m_fed - m_noteStart);
    // Frames in steps of a frame step, so that a vibrato seldom changes their
    // length (and their window must be made anew).
    const auto frame =
        std::max(m_shortestFrame,
                 (static_cast<std::size_t>(std::ceil(kFramePeriods * m_period)) + kFrameStep - 1) /
                     kFrameStep * kFrameStep);
    // The frames and the lag between them: as long as the note so far allows,
    // up to the target span, or the shortest at which a low note can be read.
    const double span =
        std::min(available, std::max(static_cast<double>(m_targetSpan),
                                     static_cast<double>(frame) + std::ceil(m_period) + 2.0));
    const double room = span - static_cast<double>(frame) - 2.0;
    std::size_t periods =
        room >= m_period ? std::min(kMostPeriods, static_cast<std::size_t>(room / m_period)) : 0;
    if (periods == 0) {
        // Too little of the note yet for the refiner: the first look's
        // reading stands if it is sure of it.
        if (!startsNote || coarse.clarity < kSureAtOnce)
            return reading;
        m_period = coarse.samples;
        reading.pitched = true;
        reading.frequency = m_rate / coarse.samples;
        reading.steady =
            m_average.empty() ? reading.frequency : std::exp2(m_average.cents() / 1200.0);
        return reading;
    }

    auto lag = static_cast<std::size_t>(std::lround(static_cast<double>(periods) * m_period));
    Refined refined = m_refiner.refine(lastSamples(frame + lag + 1), m_period, frame, periods);
    // A wide vibrato moves the pitch so far over the many periods between
    // the frames that, on part of each cycle, they no longer match, the less
    // the more harmonics a sound has (a bowed string's). Where the first
    // look is sure of the note, frames a third as far apart are read, and
    // they need match only as well as a bowed vibrato's do: the first look
    // vouches for them.
    double alike = kFramesAlike;
    if ((refined.samples <= 0.0 || refined.clarity < kFramesAlike) && startsNote &&
        coarse.clarity >= kSureAtOnce && periods >= 3) {
        periods /= 3;
        lag = static_cast<std::size_t>(std::lround(static_cast<double>(periods) * m_period));
        refined = m_refiner.refine(lastSamples(frame + lag + 1), m_period, frame, periods);
        alike = kVouchedFramesAlike;
    }
    // Frames astride a stretch of sound lost on its way match too, but a
    // fraction of a period off over their many periods: the first look, over
    // the last few periods, must agree with the refined period, to within
    // what a voice moves between the two looks' middles.
    const bool vouched =
        !startsNote || std::abs(cents(refined.samples / coarse.samples)) <= kLooksAgree;
    // Far from the last reading, a refined period is a false match, unless
    // the first look, sure of the note, vouches for it: a wide vibrato at a
    // high pitch moves that far between readings.
    const bool sure = startsNote && coarse.clarity >= kSureAtOnce && refined.samples > 0.0 &&
                      std::abs(cents(refined.samples / coarse.samples)) <= kLooksAgree;
    if (refined.samples <= 0.0 || refined.clarity < alike ||
        (std::abs(cents(refined.samples / m_period)) > kRefinedAway && !sure) || !vouched) {
        // The sound broke off or changed: the frames start again from here,
        // as at an onset, so that they soon lie after the break.
        m_noteStart = std::max(m_noteStart, m_fed - m_hop);
        m_unsure = true;
        if (++m_misses > kMissesAllowed)
            endNote(false);
        return reading;
    }
    m_misses = 0;
    // After a miss, the first reading stands only once the next agrees with
    // it: the break may lie within its short frames.
    if (m_unsure) {
        const bool agrees = std::abs(cents(refined.samples / m_period)) <= kReadingsAgree;
        m_period = refined.samples;
        if (!agrees || !m_confirming) {
            m_confirming = true;
            return reading;
        }
        m_unsure = false;
        m_confirming = false;
    }
    m_period = refined.samples;
    reading.pitched = true;
    reading.clarity = refined.clarity;
    reading.frequency = m_rate / refined.samples;
    // Readings count the same in the note's average, whatever frames they
    // took: counting the more exact ones more would count more of the parts
    // of a vibrato's cycle where the frames matched over more periods. Only
    // the first readings of a note, whose frames the note so far cut short,
    // count less: a reading's variance falls as its frames lengthen and as
    // the square of the lag between them, as the cube of their span.
    const double full = std::max(static_cast<double>(m_targetSpan),
                                 static_cast<double>(frame) + std::ceil(m_period) + 2.0);
    m_average.add(reading.time, cents(reading.frequency), std::pow(span / full, 3.0));
    // While the pitch moves, the readout shows it as it is now: an average
    // would trail it.
    reading.moving = m_average.moving();
    reading.steady = reading.moving ? reading.frequency : std::exp2(m_average.cents() / 1200.0);
    return reading;
}

} // namespace pitch
