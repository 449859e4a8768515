// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/swaraslink.h"

#include "drone/dronecontrols.h"
#include "sa/samodel.h"
#include "swaras/swaraswindow.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

SwarasLink::SwarasLink(const SaModel *sa, Drone *drone, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_sa(sa)
    , m_drone(drone)
    , m_mainWindow(mainWindow)
{
    connect(sa, &SaModel::changed, this, &SwarasLink::tellSa);
}

SwarasLink::~SwarasLink() { delete m_window; }

void SwarasLink::open()
{
    SwarasWindow *window = m_window;
    if (!window) {
        // A window of its own, not the main window's child: it has its own
        // place on the desktop and in the task bar, and the main window stays
        // in use beside it.
        window = new SwarasWindow;
        m_window = window;
        window->setWindowIcon(m_mainWindow->windowIcon());
        // The one drone of the program, each choice kept as it is made: this
        // window has no OK to wait for.
        window->addControls(new DroneControls(m_drone, DroneControls::Keeping::AtOnce));
        connect(window, &SwarasWindow::practise, this, &SwarasLink::practise);
        tellSa();
        // Beside the main window, on the side with room, its top level with
        // the main window's as far as the screen lets it.
        const QRect main = m_mainWindow->frameGeometry();
        const QRect screen = m_mainWindow->screen()->availableGeometry();
        const int x = main.right() + 1 + window->width() <= screen.right()
                          ? main.right() + 1
                          : std::max(screen.left(), main.left() - window->width());
        const int y = std::clamp(main.top(), screen.top(),
                                 std::max(screen.top(), screen.bottom() + 1 - window->height()));
        window->move(x, y);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void SwarasLink::close()
{
    if (m_window)
        m_window->close();
}

void SwarasLink::tellSa()
{
    if (m_window)
        m_window->setSa(m_sa->frequency(), m_sa->describe());
}
