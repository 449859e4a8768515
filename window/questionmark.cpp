// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/questionmark.h"

#include "window/images/questionmark.xpm"

#include <QPainter>
#include <QPainterPath>

QuestionMark::QuestionMark(QWidget *parent)
    : QAbstractButton(parent)
    , m_picture(questionmark_xpm)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize QuestionMark::sizeHint() const { return m_picture.deviceIndependentSize().toSize(); }

void QuestionMark::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    // At scale 1, the design's own 18 by 18 picture, pixel for pixel. (The
    // device transform holds the scale, whether the window's or that of a
    // picture the button is rendered into.)
    if (painter.deviceTransform().isIdentity()) {
        painter.drawPixmap(0, 0, m_picture);
        return;
    }
    // At any other scale the same shapes, drawn in vectors on the same
    // 18-unit grid, so that they stay sharp: a hook three units thick round
    // (9, 7), its stem and the dot, black on white.
    painter.fillRect(QRectF(0, 0, 18, 18), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF round(5.5, 3.5, 7.0, 7.0);
    QPainterPath hook;
    hook.arcMoveTo(round, 165.0);
    hook.arcTo(round, 165.0, -195.0);
    hook.cubicTo(11.2, 9.6, 9.5, 9.8, 9.5, 11.0);
    hook.lineTo(9.5, 12.0);
    painter.setPen(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.fillRect(QRectF(8.0, 14.0, 3.0, 2.0), Qt::black);
}
