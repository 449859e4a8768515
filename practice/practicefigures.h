// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
struct HeardWords;

// The Practice window's figures: the pitch heard in cents from Sa, large,
// with its swara, its shruti and its frequency beneath it; beside them Sa,
// the target and how far the pitch lies from it. Each figure keeps its
// place and its size whatever its text, so that nothing moves as they
// change: the two columns share the width equally, and a figure's text
// wraps within lines of its own. A screen reader reads each under its name
// ("Pitch heard").
class PracticeFigures : public QWidget
{
    Q_OBJECT

public:
    explicit PracticeFigures(QWidget *parent = nullptr);

    // Sa in words, "C\u266f3 (kali 1, 138.59 Hz)"; none shown while empty.
    void setSa(const QString &name);
    // "Target: 5/4, 386.31 cents", or how to set one.
    void setTarget(const QString &words);
    // A pitch heard.
    void showHeard(const HeardWords &words);
    // Whether the pitch heard is moving (a meend, a taan) rather than a note
    // held: its figures are dimmed, and a screen reader hears that it moves.
    void setMoving(bool moving);
    // Nothing pitched heard: the figures say so, the small print is empty.
    void showNothing();

private:
    QLabel *m_heard;
    QLabel *m_swara;
    QLabel *m_shruti;
    QLabel *m_hertz;
    QLabel *m_sa;
    QLabel *m_target;
    QLabel *m_fromTarget;
    bool m_moving = false;
};
