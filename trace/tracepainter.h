// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

class QPainter;
class TraceModel;

// The trace as the Practice window shows it, painted from a TraceModel onto
// any QPainter (a widget, an image, an SVG file) in the rectangle given:
// cents from Sa up the side, a line at each of the twelve swaras (komal and
// tivra lighter, and labelled as Bhatkhande's notation marks them), the
// targets as dashed lines across, and the pitch as a curve, broken where
// nothing pitched was heard. Labels that would overlap give way, the lesser
// swaras first, so that none ever covers another at any size. Its colours
// come from the palette given, its text from the font given.
class TracePainter
{
public:
    explicit TracePainter(const TraceModel &model);

    void setPalette(const QPalette &palette) { m_palette = palette; }
    void setFont(const QFont &font) { m_font = font; }
    // The frame in the highlight colour, as where the keys go.
    void setFocused(bool focused) { m_focused = focused; }
    // The seconds drawn from left to right; by default the model's ten
    // seconds up to its end().
    void setTimes(double first, double last) { m_times = {first, last}; }

    void paint(QPainter &painter, const QRectF &rect);

    // Each label drawn, and the room it took, as last painted.
    struct Label {
        QString text;
        QRectF rect;
    };
    const QList<Label> &labels() const { return m_labels; }
    // The plot within the rectangle, as last painted: the swaras' labels to
    // its left, the targets' to its right.
    const QRectF &plot() const { return m_plot; }
    // Where a moment of the session, and a pitch in cents from Sa, lie as
    // last painted.
    double xOf(double time) const;
    double yOf(double cents) const;

private:
    std::pair<double, double> times() const;

    const TraceModel &m_model;
    QPalette m_palette;
    QFont m_font;
    bool m_focused = false;
    std::optional<std::pair<double, double>> m_times;
    QList<Label> m_labels;
    QList<QLineF> m_segments; // the pitch's, kept to be drawn again without allocating
    QRectF m_plot;
    double m_low = 0.0;
    double m_high = 1.0;
    std::pair<double, double> m_drawn{0.0, 1.0};
};
