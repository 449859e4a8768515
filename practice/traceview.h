// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

class TraceModel;

// The pitch heard, drawn from a TraceModel: cents from Sa up the side, a line
// at each of the twelve swaras (komal and tivra lighter, and labelled as
// Bhatkhande's notation marks them), the targets as dashed lines across,
// and the pitch as a curve, broken where nothing pitched was heard. Labels
// that would overlap give way, the lesser swaras first, so that none ever
// covers another at any size. The mouse wheel zooms around the target, and
// dragging scrolls back through the session. Colours come from the palette,
// so it reads in a dark theme.
class TraceView : public QWidget
{
    Q_OBJECT

public:
    explicit TraceView(TraceModel *model, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Each label drawn, and the room it took, as last painted (for tests).
    struct Label {
        QString text;
        QRectF rect;
    };
    const QList<Label> &labels() const { return m_labels; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TraceModel *m_model;
    QList<Label> m_labels;
    QList<QLineF> m_segments; // the pitch's, kept to be drawn again without allocating
    // The plot's width as last drawn, which a drag measures against.
    double m_plotWidth = 1.0;
    std::optional<double> m_dragFrom;
    int m_wheelTurn = 0; // eighths of a degree not yet turned into steps
};
