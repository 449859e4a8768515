// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "practice/practicewindow.h"

#include <QObject>
#include <QPointer>

namespace calc {
struct Description;
}
class Drone;
class QWidget;
class SaModel;

// The Practice window as the main window opens it (Ctrl+L, or "Practise..."
// in the answer's menu): made at the first opening, beside the main window,
// and brought to the front at the next; told of Sa as it changes and of the
// answer on display, which is its target. It offers the main window's drone
// (its switch, strings, cycle and volume, and Ctrl+D). The sound plugin is loaded only
// when it starts to listen. It closes with the main window.
class PracticeLink : public QObject
{
    Q_OBJECT

public:
    PracticeLink(const SaModel *sa, Drone *drone, QWidget *mainWindow);
    ~PracticeLink() override;

    void open();
    void close();
    // A new answer on display: the target from now on. The last answer stays
    // the target while the next is typed.
    void setTarget(const calc::Description &description);
    // The window, once opened (for tests).
    PracticeWindow *window() const { return m_window; }

private:
    void tellSa();
    void tellTarget();

    const SaModel *m_sa;
    Drone *m_drone;
    QWidget *m_mainWindow;
    QPointer<PracticeWindow> m_window;
    bool m_hasTarget = false;
    double m_targetCents = 0.0;
    QString m_targetName;
};
