// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "trace/tracepainter.h"

#include "trace/pitchtrace.h"
#include "trace/tracemodel.h"
#include "words/clockwords.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Readings further apart than this are not joined: nothing pitched lay
// between them.
constexpr double kLongestJoin = 0.05;
// Cents between the fine lines of a close zoom, counted from the target.
constexpr double kFineStep = 10.0;
// A close zoom: half the span at most this, where the fine lines show.
constexpr double kFineZoom = 100.0;

// The pitch curve's colour: orange, light on a dark background and dark on a
// light one, apart from the highlight colour that the target takes.
QColor curveColour(const QPalette &palette)
{
    return palette.color(QPalette::Base).lightness() < 128 ? QColor(255, 170, 70)
                                                           : QColor(190, 70, 0);
}

QColor withAlpha(QColor colour, float alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// Which swaras' labels give way first where they would overlap: Sa, then Pa
// and Ma, then the other shuddha swaras, then komal and tivra; of one rank,
// the madhya saptak's first.
int rank(const SwaraLine &line)
{
    static constexpr std::array<int, 12> kRanks = {0, 5, 3, 5, 2, 1, 5, 1, 5, 3, 5, 4};
    return kRanks.at(static_cast<std::size_t>(line.swara.step)) * 8 + std::abs(line.octave);
}

// "1:05 ago".
QString agoWords(double seconds)
{
    const auto whole = static_cast<long long>(std::lround(std::max(seconds, 0.0)));
    return QCoreApplication::translate("TracePainter", "%1:%2 ago")
        .arg(whole / 60)
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// Labels placed in turn, each only where it covers none placed before it and
// lies wholly within `bounds`.
class LabelPlaces
{
public:
    explicit LabelPlaces(const QRectF &bounds)
        : m_bounds(bounds)
    {}
    bool take(const QString &text, const QRectF &rect)
    {
        if (!m_bounds.contains(rect))
            return false;
        for (const TracePainter::Label &placed : m_placed) {
            if (placed.rect.adjusted(-1, -1, 1, 1).intersects(rect))
                return false;
        }
        m_placed.append({text, rect});
        return true;
    }
    const QList<TracePainter::Label> &placed() const { return m_placed; }

private:
    QRectF m_bounds;
    QList<TracePainter::Label> m_placed;
};

} // namespace

std::pair<double, double> TracePainter::times() const
{
    if (m_times)
        return *m_times;
    const double end = m_model->end();
    return {end - TraceModel::kSeconds, end};
}

double TracePainter::xOf(double time) const
{
    return m_plot.right() -
           (m_drawn.second - time) / (m_drawn.second - m_drawn.first) * m_plot.width();
}

double TracePainter::yOf(double cents) const
{
    return m_plot.bottom() - (cents - m_low) / (m_high - m_low) * m_plot.height();
}

void TracePainter::paint(QPainter &painter, const QRectF &rect)
{
    m_labels.clear();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font, painter.device());
    const double half = metrics.height() / 2.0;
    const double gap = half / 2.0;
    // The columns of labels keep their widths whatever is drawn, so that the
    // plot never moves: the widest swara label on the left, and on the
    // right the targets' names, cut to a quarter of the width.
    // Two columns on the left: the shuddha swaras' nearer the plot, komal and
    // tivra's beside them, so that a komal swara's label never has to give
    // way to its shuddha neighbour's a semitone off.
    QFont bold = m_font;
    bold.setBold(true);
    const double column =
        QFontMetricsF(bold, painter.device()).horizontalAdvance(QStringLiteral("Dha''")) + gap;
    const double left = 2 * column + gap;
    double right = metrics.horizontalAdvance(QStringLiteral("\u221250")) + gap * 2;
    QStringList targetNames;
    for (const PracticeTarget &target : m_model->targets()) {
        targetNames.append(metrics.elidedText(target.name, Qt::ElideRight, rect.width() / 4.0));
        right = std::max(
            right, metrics.horizontalAdvance(QStringLiteral("\u25b2 ") + targetNames.constLast()) +
                       gap * 2);
    }
    m_plot = rect.adjusted(left, half, -right, -half);
    m_low = m_model->low();
    m_high = m_model->high();
    m_drawn = times();
    if (m_plot.width() < 10 || m_plot.height() < 10 || !(m_drawn.second > m_drawn.first)) {
        painter.restore();
        return;
    }
    const QRectF plot = m_plot;
    const double low = m_low;
    const double high = m_high;
    const auto y = [this](double cents) { return yOf(cents); };
    LabelPlaces places{rect};
    const QColor text = m_palette.color(QPalette::Text);

    // The targets first, at the right: each named across from its line, or at
    // the edge it lies beyond.
    const QPen targetPen(m_palette.color(QPalette::Highlight), 2.0, Qt::DashLine);
    for (qsizetype i = 0; i < m_model->targets().size(); ++i) {
        const double cents = m_model->targets().at(i).cents;
        QString name = targetNames.at(i);
        double at = y(cents);
        if (cents >= low && cents <= high) {
            painter.setPen(targetPen);
            painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        } else {
            name = (cents > high ? QStringLiteral("\u25b2 ") : QStringLiteral("\u25bc ")) + name;
            at = cents > high ? plot.top() : plot.bottom();
        }
        const QRectF label(plot.right() + gap, at - half, metrics.horizontalAdvance(name),
                           2 * half);
        if (places.take(name, label)) {
            painter.setPen(text);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, name);
        }
    }

    // In a close zoom, a fine line every 10 cents from the target, and on the
    // right how far each lies from it.
    const std::optional<PracticeTarget> centre =
        nearestTarget((low + high) / 2.0, m_model->targets());
    if (centre && (high - low) / 2.0 <= kFineZoom) {
        const double first = std::ceil((low - centre->cents) / kFineStep);
        for (double step = first; centre->cents + step * kFineStep <= high; ++step) {
            if (step == 0.0)
                continue;
            const double at = y(centre->cents + step * kFineStep);
            painter.setPen(QPen(withAlpha(text, 0.12f), 1.0));
            painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
            const QString offset = (step > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                                   QString::number(std::fabs(step) * kFineStep);
            const QRectF label(plot.right() + gap, at - half, metrics.horizontalAdvance(offset),
                               2 * half);
            if (places.take(offset, label)) {
                painter.setPen(withAlpha(text, 0.6f));
                painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, offset);
            }
        }
    }

    // The swaras: a line at each, firm at Sa, faint at the shuddha swaras,
    // fainter at komal and tivra; labels by rank, each where it has room.
    std::vector<SwaraLine> lines = m_model->lines();
    for (const SwaraLine &line : lines) {
        const bool shuddha = line.swara.mark == calc::Swara::Mark::Shuddha;
        const double at = y(line.cents);
        if (line.swara.step == 0)
            painter.setPen(QPen(withAlpha(text, 0.55f), 1.0));
        else
            painter.setPen(QPen(withAlpha(text, shuddha ? 0.3f : 0.16f), 1.0, Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const SwaraLine &a, const SwaraLine &b) { return rank(a) < rank(b); });
    for (const SwaraLine &line : lines) {
        // Bhatkhande's marks: komal underlined, tivra with a stroke above.
        // Both are drawn as lines, not asked of the font: an SVG file would
        // lose a font's underline.
        const bool komal = line.swara.mark == calc::Swara::Mark::Komal;
        const bool tivra = line.swara.mark == calc::Swara::Mark::Tivra;
        QFont labelFont = m_font;
        labelFont.setBold(line.swara.step == 0);
        const QFontMetricsF labelMetrics(labelFont, painter.device());
        const double width = labelMetrics.horizontalAdvance(line.label);
        const double at = y(line.cents);
        const double rightEdge =
            line.swara.mark == calc::Swara::Mark::Shuddha ? left - gap : left - gap - column;
        const QRectF textRect(rect.left() + rightEdge - width, at - half, width, 2 * half);
        const double baseline = textRect.top() + (textRect.height() - labelMetrics.height()) / 2.0 +
                                labelMetrics.ascent();
        const double stroke = std::max(1.0, labelMetrics.lineWidth());
        // The stroke rises from just above the capital, a third of its height,
        // and its label takes the room it needs.
        const double strokeBottom = baseline - labelMetrics.capHeight() - 1.0;
        const double strokeTop = strokeBottom - std::max(3.0, labelMetrics.capHeight() / 3.0);
        const QRectF label =
            tivra ? textRect.united(QRectF(textRect.left(), strokeTop, width, 1.0)) : textRect;
        if (!places.take(line.label, label))
            continue;
        const QColor colour =
            line.swara.mark == calc::Swara::Mark::Shuddha ? text : withAlpha(text, 0.65f);
        painter.setFont(labelFont);
        painter.setPen(colour);
        painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, line.label);
        painter.setPen(QPen(colour, stroke));
        if (tivra) {
            const double over =
                textRect.left() + labelMetrics.horizontalAdvance(line.label.left(1)) / 2.0;
            painter.drawLine(QPointF(over, strokeTop), QPointF(over, strokeBottom));
        }
        if (komal) {
            const double under = baseline + labelMetrics.underlinePos() + stroke / 2.0;
            painter.drawLine(QPointF(textRect.left(), under), QPointF(textRect.right(), under));
        }
    }
    painter.setFont(m_font);

    // How far back the view lies, when it does not follow the pitch; in a
    // session played back, the time at its right edge.
    if (!m_times && (!m_model->isFollowing() || m_model->position())) {
        const QString ago = m_model->position()
                                ? clockWords(m_drawn.second)
                                : agoWords(m_model->trace().latest() - m_drawn.second);
        const double width = metrics.horizontalAdvance(ago);
        const QRectF label(plot.right() - gap - width, plot.top() + gap / 2, width, 2 * half);
        if (places.take(ago, label)) {
            painter.setPen(text);
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, ago);
        }
    }
    m_labels = places.placed();

    // The pitch, a line from each reading to the next, broken where nothing
    // pitched was heard. Drawn as lines of their own with round ends, which
    // meet as a curve: stroked as one path of a thousand points, it would
    // cost three times as much. A line wholly beyond the plot's top or
    // bottom (most of a phrase, in a close zoom) is left out, and so is a
    // reading less than half a pixel from the last one drawn to.
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(QPen(curveColour(m_palette), 2.5, Qt::SolidLine, Qt::RoundCap));
    const PitchTrace &trace = m_model->trace();
    const QRectF inView = plot.adjusted(0, -4, 0, 4);
    m_segments.clear();
    std::optional<QPointF> from;
    double last = -std::numeric_limits<double>::infinity();
    const std::size_t stop = trace.firstFrom(m_drawn.second + kLongestJoin);
    for (std::size_t i = trace.firstFrom(m_drawn.first - kLongestJoin); i < stop; ++i) {
        const double frequency = trace.frequency(i);
        if (!(frequency > 0.0)) {
            from.reset();
            continue;
        }
        const double time = trace.time(i);
        const QPointF point(xOf(time), y(m_model->centsOf(frequency)));
        if (from && time - last <= kLongestJoin) {
            last = time;
            if (std::fabs(point.x() - from->x()) < 0.5 && std::fabs(point.y() - from->y()) < 0.5)
                continue;
            const bool above = from->y() < inView.top() && point.y() < inView.top();
            const bool below = from->y() > inView.bottom() && point.y() > inView.bottom();
            if (!above && !below)
                m_segments.append(QLineF(*from, point));
        }
        from = point;
        last = time;
    }
    painter.drawLines(m_segments);
    painter.restore();

    // Where a session plays, when the right edge lies elsewhere.
    if (const std::optional<double> position = m_model->position();
        position && *position >= m_drawn.first && *position < m_drawn.second) {
        painter.setPen(QPen(m_palette.color(QPalette::Highlight), 2.0));
        painter.drawLine(QPointF(xOf(*position), plot.top()),
                         QPointF(xOf(*position), plot.bottom()));
    }

    // The plot's frame, in the highlight colour while the keys go to it.
    painter.setPen(
        QPen(m_focused ? m_palette.color(QPalette::Highlight) : m_palette.color(QPalette::Mid),
             m_focused ? 2.0 : 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.restore();
}
