// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

// Shows a window every key before the control that has the focus gets it,
// whichever control that is, also one added later. Each key is shown once:
// on its first delivery, to the focused control (or to the window when no
// control has the focus); a key that the control ignores and Qt hands on to
// its parent is not shown again. Nothing is swallowed.
class KeyPreview : public QObject
{
    Q_OBJECT

public:
    explicit KeyPreview(QWidget *window);

signals:
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
