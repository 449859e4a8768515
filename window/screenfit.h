// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

#include <optional>

class QWidget;

// Moves a window that has grown, as little as needed, so that it lies on its
// screen, and back to where the user had it once it shrinks again, unless
// they moved it meanwhile.
class ScreenFit
{
public:
    void fit(QWidget &window);
    void restore(QWidget &window);

private:
    // Where the window was before fit() moved it, and where to.
    std::optional<QPoint> m_before;
    QPoint m_fitted;
};
