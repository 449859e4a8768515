// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/helppanel.h"

#include <QPainter>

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
    update();
}

void HelpPanel::printLine(const QString &line)
{
    m_lines.append(line);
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
}
