// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/answermark.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

AnswerMark::AnswerMark(QLabel *field)
    : QGraphicsEffect(field)
    , m_field(field)
{
    setEnabled(false);
    field->setGraphicsEffect(this);
}

void AnswerMark::setMarked(bool marked)
{
    setEnabled(marked);
    m_field->update();
}

void AnswerMark::draw(QPainter *painter)
{
    drawSource(painter);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Sizes in the field's own (logical) pixels, so that the mark scales
    // with the text.
    constexpr qreal kFrame = 2.0;
    QPen pen(kColour, kFrame);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QRectF outer(m_field->rect());
    painter->drawRect(outer.adjusted(kFrame / 2, kFrame / 2, -kFrame / 2, -kFrame / 2));

    // Under the text as the label lays it out: from the left, after the
    // indent of half an "x" that a framed label keeps, vertically centred.
    const QString text = m_field->text();
    if (!text.isEmpty()) {
        const QFontMetricsF metrics(m_field->font());
        const QRectF contents(m_field->contentsRect());
        const qreal left = contents.left() + metrics.horizontalAdvance(QLatin1Char('x')) / 2;
        const qreal right = std::min(left + metrics.horizontalAdvance(text), contents.right());
        const qreal top = contents.top() + (contents.height() - metrics.height()) / 2;
        const qreal y = std::min(top + metrics.ascent() + metrics.descent() / 2 + 1.0,
                                 outer.bottom() - kFrame - 2.0);
        constexpr qreal kWave = 2.0; // half a wavelength, and twice the height
        QPainterPath wave(QPointF(left, y));
        for (qreal x = left, up = -1.0; x < right; x += kWave, up = -up)
            wave.quadTo(QPointF(x + kWave / 2, y + up * kWave), QPointF(x + kWave, y));
        pen.setWidthF(1.2);
        painter->setPen(pen);
        painter->drawPath(wave);
    }
    painter->restore();
}
