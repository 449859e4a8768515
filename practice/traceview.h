// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "trace/tracepainter.h"

#include <QList>
#include <QWidget>

#include <optional>

class TraceModel;

// The pitch heard, drawn from a TraceModel by a TracePainter (which a
// picture of the trace draws with too). The mouse wheel zooms around the
// target, and dragging scrolls back through the session. Colours come from
// the palette, so it reads in a dark theme.
class TraceView : public QWidget
{
    Q_OBJECT

public:
    explicit TraceView(TraceModel *model, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Each label drawn, and the room it took, as last painted (for tests).
    using Label = TracePainter::Label;
    const QList<Label> &labels() const { return m_painter.labels(); }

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
    int m_wheelTurn = 0; // eighths of a degree not yet turned into steps
};
