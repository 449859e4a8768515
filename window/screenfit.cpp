// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/screenfit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

void ScreenFit::fit(QWidget &window)
{
    if (!window.screen() || m_before)
        return;
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    // The least move that brings the frame within the screen's free area:
    // right and bottom first, then left and top, which win on a screen too
    // small for the whole window.
    QPoint shift(std::min(0, available.right() - frame.right()),
                 std::min(0, available.bottom() - frame.bottom()));
    shift.rx() = std::max(shift.x(), available.left() - frame.left());
    shift.ry() = std::max(shift.y(), available.top() - frame.top());
    if (shift.isNull())
        return;
    m_before = window.pos();
    window.move(window.pos() + shift);
    m_fitted = window.pos();
}

void ScreenFit::restore(QWidget &window)
{
    if (m_before && window.pos() == m_fitted)
        window.move(*m_before);
    m_before.reset();
}
