// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "trace/tracepainter.h"

#include <QList>
#include <QWidget>

#include <optional>

class TraceModel;

// The pitch heard, drawn from a TraceModel by a TracePainter (which a
// picture of the trace draws with too). The mouse wheel zooms around the
// target, and dragging scrolls back through the session. A kept session
// played back is drawn up to the time it plays at, which the label at the
// top says, and a click on it tells the time clicked at. Colours come from
// the palette, so it reads in a dark theme.
class TraceView : public QWidget
{
    Q_OBJECT

public:
    explicit TraceView(TraceModel *model, QWidget *parent = nullptr);
    // Draws `model` from now on: a kept session's, or the live one's again.
    void setModel(TraceModel *model);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Each label drawn, and the room it took, as last painted (for tests).
    using Label = TracePainter::Label;
    const QList<Label> &labels() const { return m_painter.labels(); }
    // The time at a point of the plot as last drawn; none beside it.
    std::optional<double> timeAt(QPointF point) const;

signals:
    // A click on the plot, not a drag: the time clicked at.
    void clicked(double time);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TraceModel *m_model;
    TracePainter m_painter;
    // The plot's width as last drawn, which a drag measures against.
    double m_plotWidth = 1.0;
    std::optional<double> m_dragFrom;
    // How far the pointer went while the button was down: a click, or a drag.
    double m_dragged = 0.0;
    int m_wheelTurn = 0; // eighths of a degree not yet turned into steps
};
