// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "words/heardwords.h"

#include <QList>
#include <QObject>

#include <optional>
#include <utility>
#include <vector>

class PitchTrace;

// The saptaks that the trace spans, as the musician chooses them.
enum class SaptakRange { Madhya, MandraMadhya, MadhyaTar, All };

// What the trace shows of the session's pitch (PitchTrace): the saptaks
// chosen, still whatever is heard, or a zoom around the target; ten seconds
// of it, the latest while it follows the pitch, or earlier ones scrolled
// back to; the swaras' lines and the targets. The view draws it, and the
// window's keys and the view's mouse move it.
class TraceModel : public QObject
{
    Q_OBJECT

public:
    // Seconds shown at once.
    static constexpr double kSeconds = 10.0;
    // The closest zoom: this many cents either side of the target, where an
    // andolan of 20 cents either way fills the height.
    static constexpr double kClosest = 50.0;

    explicit TraceModel(const PitchTrace &trace, QObject *parent = nullptr);

    const PitchTrace &trace() const { return m_trace; }

    void setSa(double frequency);
    // Cents from Sa of a frequency heard.
    double centsOf(double frequency) const;

    SaptakRange range() const { return m_range; }
    void setRange(SaptakRange range);
    SwaraMeasure measure() const { return m_measure; }
    void setMeasure(SwaraMeasure measure);
    // The targets' lines between low() and high(): a set's swaras in every
    // saptak shown; an interval wherever it lies.
    const QList<PracticeTarget> &targets() const;
    void setTargets(const QList<PracticeTarget> &targets);

    // Cents from Sa at the bottom and the top: the saptaks chosen, with a
    // margin, or the zoom.
    double low() const;
    double high() const;
    // The swaras' lines between them.
    std::vector<SwaraLine> lines() const;

    bool isZoomed() const { return m_zoom > 0; }
    bool canZoomIn() const;
    void zoomIn();
    void zoomOut();

    // The time at the right edge: the latest reading while following.
    double end() const;
    bool isFollowing() const { return !m_end.has_value(); }
    // Back (a negative count) or on through the session; on to the latest
    // follows again.
    void scroll(double seconds);
    void toStart();
    void follow();
    // A reading came, or the session was cleared: what follows moves on.
    void traceChanged();

signals:
    void changed();

private:
    // Half the span at each zoom, beyond none.
    static std::vector<double> zoomHalfSpans(double fullHalfSpan);
    double zoomHalfSpan() const;
    double fullLow() const;
    double fullHigh() const;
    // What the zoom centres on: the target nearest what was sung last, else
    // what was sung last, else the middle.
    double zoomCentre() const;
    // Puts the right edge at `end`, within the session; at its latest, the
    // trace follows again.
    void placeEnd(double end);

    const PitchTrace &m_trace;
    double m_sa = 261.63;
    SaptakRange m_range = SaptakRange::Madhya;
    SwaraMeasure m_measure = SwaraMeasure::Just;
    QList<PracticeTarget> m_targets;
    // The targets' lines, placed again when the span shown has moved: a
    // drawing asks for them line by line.
    mutable QList<PracticeTarget> m_lines;
    mutable std::optional<std::pair<double, double>> m_linesSpan;
    int m_zoom = 0; // 0: the saptaks chosen
    double m_centre = 0.0;
    std::optional<double> m_end; // none: following
};
