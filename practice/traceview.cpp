// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/traceview.h"

#include "practice/heardwords.h"
#include "practice/pitchtrace.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Readings further apart than this are not joined: nothing pitched lay
// between them.
constexpr double kLongestJoin = 0.05;
// Drawn beyond the octaves shown, in cents: a pitch this near an octave's
// Sa still counts as that octave's.
constexpr double kMargin = 80.0;

double centsFrom(double frequency, double sa) { return 1200.0 * std::log2(frequency / sa); }

// The pitch curve's colour: orange, light on a dark background and dark on a
// light one, apart from the highlight colour that the target takes.
QColor curveColour(const QPalette &palette)
{
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(255, 170, 70)
                                                           : QColor(190, 70, 0);
}

} // namespace

TraceView::TraceView(const PitchTrace &trace, QWidget *parent)
    : QWidget(parent)
    , m_trace(trace)
{
    setAccessibleName(tr("Pitch trace"));
    setAccessibleDescription(
        tr("The pitch heard over the last ten seconds, in cents from Sa, and the target"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void TraceView::setSa(double frequency)
{
    m_sa = frequency;
    update();
}

void TraceView::setTarget(std::optional<double> cents, const QString &name)
{
    m_target = cents;
    m_targetName = name;
    update();
}

QSize TraceView::sizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 30, line * 16};
}

QSize TraceView::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 16, line * 9};
}

void TraceView::fitRange()
{
    double lowest = m_target.value_or(std::numeric_limits<double>::infinity());
    double highest = m_target.value_or(-std::numeric_limits<double>::infinity());
    const double from = m_trace.latest() - PitchTrace::kSeconds;
    for (const PitchTrace::Point &point : m_trace.points()) {
        if (point.time < from || !(point.frequency > 0.0))
            continue;
        const double cents = centsFrom(point.frequency, m_sa);
        lowest = std::min(lowest, cents);
        highest = std::max(highest, cents);
    }
    if (!(lowest <= highest && std::isfinite(lowest) && std::isfinite(highest))) {
        lowest = 0.0;
        highest = 1200.0;
    }
    // Whole octaves from Sa to Sa', as many as the pitch and the target
    // reach into, with a margin above and below: a Sa sung a little flat
    // stays in the octave it belongs to, and the view keeps still.
    const double low = std::floor((lowest + kMargin) / 1200.0) * 1200.0;
    const double high = std::max(std::ceil((highest - kMargin) / 1200.0) * 1200.0, low + 1200.0);
    m_low = low - kMargin;
    m_high = high + kMargin;
}

void TraceView::paintEvent(QPaintEvent * /*event*/)
{
    fitRange();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    const QFontMetrics metrics = fontMetrics();
    const int half = metrics.height() / 2;
    const int left = metrics.horizontalAdvance(QStringLiteral("Dha''")) + half;
    const int right = std::max(metrics.horizontalAdvance(m_targetName) + half, half);
    const QRectF plot = QRectF(contentsRect()).adjusted(left, half, -right, -half);
    if (plot.width() < 10 || plot.height() < 10)
        return;
    const auto y = [&](double cents) {
        return plot.bottom() - (cents - m_low) / (m_high - m_low) * plot.height();
    };
    const double latest = m_trace.latest();
    const auto x = [&](double time) {
        return plot.right() - (latest - time) / PitchTrace::kSeconds * plot.width();
    };

    // The swaras: a faint dotted line at each, a firmer one at each Sa.
    QColor faint = colours.color(QPalette::Text);
    faint.setAlphaF(0.25f);
    QColor firm = colours.color(QPalette::Text);
    firm.setAlphaF(0.55f);
    for (const practice::SwaraLine &line : practice::swaraLines(m_low, m_high)) {
        const double at = y(line.cents);
        painter.setPen(QPen(line.sa ? firm : faint, 1.0, line.sa ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        QFont font = painter.font();
        font.setBold(line.sa);
        painter.setFont(font);
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QRectF(0, at - half, left - half / 2.0, 2 * half),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(line.label));
    }
    painter.setFont(font());

    // The target, across the whole width, named at its right end.
    if (m_target && *m_target >= m_low && *m_target <= m_high) {
        const double at = y(*m_target);
        painter.setPen(QPen(colours.color(QPalette::Highlight), 2.0, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QRectF(plot.right() + half / 2.0, at - half, right, 2 * half),
                         Qt::AlignLeft | Qt::AlignVCenter, m_targetName);
    }

    // The pitch, broken where nothing pitched was heard.
    painter.setClipRect(plot);
    painter.setPen(QPen(curveColour(colours), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    bool drawing = false;
    double last = -std::numeric_limits<double>::infinity();
    for (const PitchTrace::Point &point : m_trace.points()) {
        if (!(point.frequency > 0.0)) {
            drawing = false;
            continue;
        }
        const QPointF at(x(point.time), y(centsFrom(point.frequency, m_sa)));
        if (drawing && point.time - last <= kLongestJoin)
            path.lineTo(at);
        else
            path.moveTo(at);
        drawing = true;
        last = point.time;
    }
    painter.drawPath(path);
    painter.setClipping(false);

    painter.setPen(QPen(colours.color(QPalette::Mid), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}
