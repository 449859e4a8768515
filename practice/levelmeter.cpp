// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/levelmeter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The bar spans from here to full scale.
constexpr double kFloor = -90.0;
// The least the pitch can be read from (the tracker's threshold of silence).
constexpr double kReadable = -70.0;

} // namespace

// clear() puts the meter in its "not listening" state with no level.
LevelMeter::LevelMeter(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Input level"));
    clear();
}

void LevelMeter::setLevel(double meanSquare)
{
    // The decibels are a power ratio (10·log10), so 1e-7 gives -70 dB. Zero, negative or
    // non-finite input gives -inf.
    const double decibels = meanSquare > 0.0 && std::isfinite(meanSquare)
                                ? 10.0 * std::log10(meanSquare)
                                : -std::numeric_limits<double>::infinity();
    // The value is capped at full scale, 0 dB.
    m_decibels = std::min(decibels, 0.0);
    // Below -90 dB the text is "nothing heard". For example, 1e-8 is -80 dB, shown as "−80 dB, too
    // quiet to read" with a true minus sign.
    const QString words =
        m_decibels < kFloor
            ? tr("nothing heard")
            : (m_decibels < kReadable ? tr("%1 dB, too quiet to read") : tr("%1 dB"))
                  .arg(QString::number(std::lround(m_decibels))
                           .replace(QLatin1Char('-'), QChar(0x2212)));
    // The description is assigned only when its text changes.
    if (accessibleDescription() != words)
        setAccessibleDescription(words);
    setToolTip(tr("How loud the microphone hears: %1").arg(words));
    update();
}

void LevelMeter::clear()
{
    m_decibels = -std::numeric_limits<double>::infinity();
    setAccessibleDescription(tr("not listening"));
    setToolTip(tr("How loud the microphone hears"));
    update();
}

QSize LevelMeter::sizeHint() const
{
    const int line = fontMetrics().height();
    // Five text lines wide and one line tall.
    return {line * 5, line};
}

void LevelMeter::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    // The bar is inset one pixel at each side and a quarter of the height at top and bottom, so it
    // fills half the widget's height.
    const QRectF bar = QRectF(rect()).adjusted(1, height() / 4.0, -1, -height() / 4.0);
    const QPalette &colours = palette();
    painter.fillRect(bar, colours.color(QPalette::Base));
    const auto at = [&](double decibels) {
        // Maps decibels linearly from -90 at the left edge to 0 at the right. The -70 mark falls
        // 20/90, about 22%, of the way across.
        return bar.left() + (std::clamp(decibels, kFloor, 0.0) - kFloor) / -kFloor * bar.width();
    };
    // A level of -inf fails this test, so the bar stays empty.
    if (m_decibels >= kFloor) {
        // Grey where nothing can be read yet, the highlight above it.
        const QColor fill = m_decibels < kReadable ? colours.color(QPalette::Mid)
                                                   : colours.color(QPalette::Highlight);
        painter.fillRect(QRectF(bar.left(), bar.top(), at(m_decibels) - bar.left(), bar.height()),
                         fill);
    }
    painter.setPen(QPen(colours.color(QPalette::Text), 1.0));
    painter.drawLine(QPointF(at(kReadable), bar.top()), QPointF(at(kReadable), bar.bottom()));
    painter.setPen(QPen(colours.color(QPalette::Mid), 1.0));
    painter.drawRect(bar);
}
