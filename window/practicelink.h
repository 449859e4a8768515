// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "practice/practicewindow.h"

#include <QObject>
#include <QPointer>

namespace calc {
struct Description;
}
namespace raga {
struct SwaraSet;
}
class Drone;
class IntervalPlayer;
class QWidget;
class SaModel;

// The Practice window as the main window opens it (Ctrl+L, or "Practise..."
// in the answer's menu): made at the first opening, beside the main window,
// and brought to the front at the next; told of Sa as it changes and of what
// to aim at: the answer on display, or the set of swaras that the Swaras
// window hands over ("Practise this"), whichever was chosen last. An answer
// that goes takes its target with it; a set stays until an answer comes. It
// offers the main window's drone (its switch, strings, cycle and volume, and
// Ctrl+D), and plays what its Ctrl+P and Ctrl+Shift+P ask for as the main
// window plays an interval. The sound plugin is loaded only when it starts
// to listen or to play. It closes with the main window.
class PracticeLink : public QObject
{
    Q_OBJECT

public:
    PracticeLink(const SaModel *sa, Drone *drone, QWidget *mainWindow);
    ~PracticeLink() override;

    void open();
    void close();
    // A new answer on display: the target from now on.
    void setTarget(const calc::Description &description);
    // The answer on display went (an edit, Esc): no target, unless a set is.
    void clearTarget();
    // "Practise this": the set's swaras the targets from now on, and the
    // window opened on them.
    void practise(const raga::SwaraSet &set);
    // The window, once opened (for tests).
    PracticeWindow *window() const { return m_window; }

private:
    void tellSa();
    void tellTarget();
    void playTarget(const PracticeTarget &target);

    const SaModel *m_sa;
    Drone *m_drone;
    QWidget *m_mainWindow;
    QPointer<PracticeWindow> m_window;
    IntervalPlayer *m_player;
    QList<PracticeTarget> m_targets;
};
