// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/questionmark.h"

#include "window/images/questionmark.xpm"

#include <QPainter>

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
    painter.drawPixmap(0, 0, m_picture);
}
