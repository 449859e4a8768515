// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/helppanel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

HelpPanel::HelpPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void HelpPanel::clear()
{
    m_lines.clear();
    linesChanged();
}

void HelpPanel::printLine(const QString &line)
{
    m_lines.append(line);
    linesChanged();
}

void HelpPanel::linesChanged()
{
    // What is painted is only pixels to a screen reader; the description
    // gives it the same lines as text.
    setAccessibleDescription(m_lines.join(QLatin1Char('\n')));
    update();
}

void HelpPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    int baseline = area.top() + metrics.ascent();
    for (const QString &line : m_lines) {
        painter.drawText(area.left(), baseline, line);
        baseline += metrics.lineSpacing();
    }

    if (hasFocus()) {
        // The mark goes around the part of the panel that the window shows.
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = (visibleRegion().boundingRect() & area).adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
