// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "practice/traceview.h"

#include "trace/tracemodel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

// The model must not be null: it is dereferenced for the painter and the connection. The view does
// not own it.
TraceView::TraceView(TraceModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_painter(*model)
{
    setAccessibleName(tr("Pitch trace"));
    setAccessibleDescription(tr("The pitch heard in this session, in cents from Sa, with the "
                                "swaras and the target"));
    setToolTip(tr("+ and \u2212, or the mouse wheel, zoom in around the target and out again; "
                  "\u2190 and \u2192, or dragging, go back and forth through the session; End "
                  "or Now follows the pitch again"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    // qOverload picks the update() overload without arguments, so every model change schedules a
    // repaint.
    connect(model, &TraceModel::changed, this, qOverload<>(&QWidget::update));
}

QSize TraceView::sizeHint() const
{
    // Sizes are in line heights so they follow the font: a 16-pixel line gives 480 by 256.
    const int line = fontMetrics().height();
    return {line * 30, line * 16};
}

QSize TraceView::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 16, line * 9};
}

void TraceView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    m_painter.setPalette(palette());
    m_painter.setFont(font());
    m_painter.setFocused(hasFocus());
    m_painter.paint(painter, rect());
    // The plot width is kept at least 1 so that a drag's division by it in mouseMoveEvent cannot
    // be by zero.
    m_plotWidth = std::max(m_painter.plot().width(), 1.0);
}

void TraceView::wheelEvent(QWheelEvent *event)
{
    const QPoint turn = event->angleDelta();
    // Turned sideways, or with Shift: through the session; else the zoom.
    if (turn.x() != 0 || event->modifiers() & Qt::ShiftModifier) {
        const int sideways = turn.x() != 0 ? turn.x() : turn.y();
        m_model->scroll(-sideways / 120.0);
        event->accept();
        return;
    }
    // Deltas pile up until they reach a whole notch, so a fine-grained wheel sending four deltas
    // of 30 makes one zoom step, and any remainder waits for the next event.
    m_wheelTurn += turn.y();
    while (std::abs(m_wheelTurn) >= 120) {
        if (m_wheelTurn > 0) {
            m_model->zoomIn();
            m_wheelTurn -= 120;
        } else {
            m_model->zoomOut();
            m_wheelTurn += 120;
        }
    }
    event->accept();
}

void TraceView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a drag. Other buttons go to QWidget.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragFrom = event->position().x();
    setCursor(Qt::ClosedHandCursor);
}

void TraceView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The session moves with the pointer, as a page does under a hand.
    const double moved = event->position().x() - *m_dragFrom;
    // The start moves to the pointer each time, so each event scrolls only by what moved since the
    // last one.
    m_dragFrom = event->position().x();
    // Pixels become seconds: 60 pixels on a 600-pixel plot is a tenth of kSeconds, scrolled the
    // other way.
    m_model->scroll(-moved / m_plotWidth * TraceModel::kSeconds);
}

void TraceView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Ending the drag makes later moves fall through to QWidget.
        m_dragFrom.reset();
        setCursor(Qt::OpenHandCursor);
    }
    QWidget::mouseReleaseEvent(event);
}
