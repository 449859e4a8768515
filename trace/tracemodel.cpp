// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "trace/tracemodel.h"

#include "trace/pitchtrace.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond the saptaks shown, in cents: room for Sa's label at the edges, and
// for a Sa sung a little flat.
constexpr double kMargin = 50.0;
// How far back what was sung last is looked for.
constexpr double kLastSungWithin = 10.0;

} // namespace

TraceModel::TraceModel(const PitchTrace &trace, QObject *parent)
    : QObject(parent)
    , m_trace(trace)
{}

void TraceModel::setSa(double frequency)
{
    // The negated test rejects zero, negatives and NaN, keeping the old Sa without emitting
    // changed, so centsOf never divides by zero or takes the log of a negative.
    if (!(frequency > 0.0))
        return;
    m_sa = frequency;
    emit changed();
}

// For example, 2 × m_sa gives 1200 and m_sa / 2 gives −1200.
double TraceModel::centsOf(double frequency) const { return 1200.0 * std::log2(frequency / m_sa); }

void TraceModel::setRange(SaptakRange range)
{
    if (range == m_range)
        return;
    m_range = range;
    // The zoom levels are built from the full span, which the range sets, so a new range starts
    // unzoomed.
    m_zoom = 0;
    emit changed();
}

void TraceModel::setMeasure(SwaraMeasure measure)
{
    if (measure == m_measure)
        return;
    m_measure = measure;
    emit changed();
}

void TraceModel::setTargets(const QList<PracticeTarget> &targets)
{
    // Non-finite targets are dropped. Clearing m_linesSpan forces targets() to recompute, and a
    // zoomed view recentres on the new targets.
    m_targets.clear();
    for (const PracticeTarget &target : targets) {
        if (std::isfinite(target.cents))
            m_targets.append(target);
    }
    m_linesSpan.reset();
    if (isZoomed())
        m_centre = zoomCentre();
    emit changed();
}

double TraceModel::fullLow() const
{
    // For example, Madhya spans −50..1250 and All spans −1250..2450.
    const bool mandra = m_range == SaptakRange::MandraMadhya || m_range == SaptakRange::All;
    return (mandra ? -1200.0 : 0.0) - kMargin;
}

double TraceModel::fullHigh() const
{
    const bool tar = m_range == SaptakRange::MadhyaTar || m_range == SaptakRange::All;
    return (tar ? 2400.0 : 1200.0) + kMargin;
}

std::vector<double> TraceModel::zoomHalfSpans(double fullHalfSpan)
{
    std::vector<double> halves;
    // Only half spans smaller than the full one are kept: Madhya's half span is 650, giving 400,
    // 200, 100 and 50 (four zoom levels), while All's 1850 gives five.
    for (const double half : {800.0, 400.0, 200.0, 100.0, kClosest}) {
        if (half < fullHalfSpan)
            halves.push_back(half);
    }
    return halves;
}

double TraceModel::zoomHalfSpan() const
{
    // m_zoom counts levels from 1. Callers reach this only through isZoomed, since m_zoom 0 would
    // index out of range.
    return zoomHalfSpans((fullHigh() - fullLow()) / 2.0).at(static_cast<std::size_t>(m_zoom - 1));
}

double TraceModel::low() const { return isZoomed() ? m_centre - zoomHalfSpan() : fullLow(); }

double TraceModel::high() const { return isZoomed() ? m_centre + zoomHalfSpan() : fullHigh(); }

std::vector<SwaraLine> TraceModel::lines() const { return swaraLines(low(), high(), m_measure); }

const QList<PracticeTarget> &TraceModel::targets() const
{
    const std::pair<double, double> span{low(), high()};
    // The lines are rebuilt only when low or high has changed since the last call.
    if (m_linesSpan != span) {
        m_lines = targetLines(m_targets, span.first, span.second);
        m_linesSpan = span;
    }
    return m_lines;
}

bool TraceModel::canZoomIn() const
{
    return m_zoom < static_cast<int>(zoomHalfSpans((fullHigh() - fullLow()) / 2.0).size());
}

void TraceModel::zoomIn()
{
    if (!canZoomIn())
        return;
    // The centre is fixed on the first zoom in and kept through deeper levels and back out.
    if (m_zoom == 0)
        m_centre = zoomCentre();
    ++m_zoom;
    emit changed();
}

void TraceModel::zoomOut()
{
    if (m_zoom == 0)
        return;
    --m_zoom;
    emit changed();
}

double TraceModel::zoomCentre() const
{
    std::optional<double> sung;
    // Readings are walked newest first, at most 10 seconds back from the latest, stopping at the
    // first one with a pitch.
    const double from = m_trace.latest() - kLastSungWithin;
    for (std::size_t i = m_trace.size(); i > 0 && m_trace.time(i - 1) >= from; --i) {
        if (m_trace.frequency(i - 1) > 0.0) {
            sung = centsOf(m_trace.frequency(i - 1));
            break;
        }
    }
    // With nothing sung, the nearest target to Sa (0 cents) is used.
    if (const std::optional<PracticeTarget> target = nearestTarget(sung.value_or(0.0), m_targets)) {
        // A set's swaras are targets in every saptak: the one sung in.
        if (target->step && sung && std::isfinite(*sung))
            return target->cents + 1200.0 * std::round((*sung - target->cents) / 1200.0);
        return target->cents;
    }
    if (sung && std::isfinite(*sung))
        return *sung;
    return (fullLow() + fullHigh()) / 2.0;
}

double TraceModel::end() const
{
    if (!m_end)
        return m_trace.latest();
    return *m_end;
}

void TraceModel::scroll(double seconds)
{
    if (m_trace.empty())
        return;
    placeEnd(end() + seconds);
    emit changed();
}

void TraceModel::toStart()
{
    if (m_trace.empty())
        return;
    placeEnd(m_trace.earliest());
    emit changed();
}

void TraceModel::follow()
{
    m_end.reset();
    emit changed();
}

void TraceModel::traceChanged()
{
    // A session cleared starts again, following; one that has let its
    // oldest readings go keeps ten seconds of what is left in view.
    if (m_end) {
        if (m_trace.empty())
            m_end.reset();
        else
            placeEnd(*m_end);
    }
    emit changed();
}

void TraceModel::placeEnd(double end)
{
    const double latest = m_trace.latest();
    // The end is clamped so the left edge never precedes the earliest reading. With earliest 100,
    // latest 300 and end 50: max(50, min(300, 110)) = 110. In a session under 10 seconds the min
    // gives latest, so the view follows.
    end = std::max(end, std::min(latest, m_trace.earliest() + kSeconds));
    if (end >= latest)
        m_end.reset();
    else
        m_end = end;
}
