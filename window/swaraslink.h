// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "raga/swaraset.h"
#include "swaras/swaraswindow.h"

#include <QObject>
#include <QPointer>

class Drone;
class QWidget;
class SaModel;

// The Swaras window as the main window opens it (Ctrl+T, or "Swaras..." in
// the answer's menu; Ctrl+T in the Practice window too): made at the first
// opening, beside the main window, and brought to the front at the next;
// told of Sa as it changes. It offers the main window's drone, so that its
// swaras are heard over it. Its "Practise this" comes out as practise(), for
// the main window to hand to the Practice window. It closes with the main
// window.
class SwarasLink : public QObject
{
    Q_OBJECT

public:
    SwarasLink(const SaModel *sa, Drone *drone, QWidget *mainWindow);
    ~SwarasLink() override;

    void open();
    void close();
    // The window, once opened (for tests).
    SwarasWindow *window() const { return m_window; }

signals:
    void practise(const raga::SwaraSet &set);

private:
    void tellSa();

    const SaModel *m_sa;
    Drone *m_drone;
    QWidget *m_mainWindow;
    QPointer<SwarasWindow> m_window;
};
