// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/practicelink.h"

#include "calc/description.h"
#include "drone/dronecontrols.h"
#include "practice/practicewindow.h"
#include "sa/samodel.h"
#include "sound/soundfactory.h"
#include "sound/soundplugin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// An entry that has no exact ratio to name it is named as it was read, and a
// long one cut short.
constexpr qsizetype kLongestName = 24;

} // namespace

PracticeLink::PracticeLink(const SaModel *sa, Drone *drone, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_sa(sa)
    , m_drone(drone)
    , m_mainWindow(mainWindow)
{
    connect(sa, &SaModel::changed, this, &PracticeLink::tellSa);
}

PracticeLink::~PracticeLink() { delete m_window; }

void PracticeLink::open()
{
    PracticeWindow *window = m_window;
    if (!window) {
        // A window of its own, not the main window's child: it has its own
        // place on the desktop and in the task bar, and the main window stays
        // in use beside it.
        // The sound plugin is loaded now, if it was not yet: what the program
        // plays is taken out of what the window hears.
        const SoundFactory *factory = soundFactory();
        window = new PracticeWindow(
            [factory] { return factory ? factory->newInput() : nullptr; },
            factory ? &factory->played() : nullptr);
        m_window = window;
        // Not the main window's child, so given its icon, for the title bar and
        // the task bar.
        window->setWindowIcon(m_mainWindow->windowIcon());
        // The one drone of the program, as the Sa chooser offers it, but each
        // choice kept as it is made: this window has no OK to wait for.
        window->addControls(new DroneControls(m_drone, DroneControls::Keeping::AtOnce));
        tellSa();
        tellTarget();
        // Beside the main window, on the side with room; a place of its own,
        // kept from the last time, is restored as it shows.
        const QRect main = m_mainWindow->frameGeometry();
        const QRect screen = m_mainWindow->screen()->availableGeometry();
        const int x = main.right() + 1 + window->width() <= screen.right()
                          ? main.right() + 1
                          : std::max(screen.left(), main.left() - window->width());
        // Its top level with the main window's, as far as the screen lets it.
        const int y = std::clamp(main.top(), screen.top(),
                                 std::max(screen.top(), screen.bottom() + 1 - window->height()));
        window->move(x, y);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void PracticeLink::close()
{
    if (m_window)
        m_window->close();
}

void PracticeLink::setTarget(const calc::Description &description)
{
    if (!description.answer)
        return;
    m_hasTarget = true;
    m_targetCents = description.cents();
    if (description.exact && description.saysExact()) {
        m_targetName = QStringLiteral("%1/%2")
                           .arg(description.exact->numerator)
                           .arg(description.exact->denominator);
    } else {
        m_targetName = QString::fromStdString(description.reading.readAs);
        if (m_targetName.size() > kLongestName)
            m_targetName = m_targetName.left(kLongestName - 1) + QChar(0x2026);
    }
    tellTarget();
}

void PracticeLink::tellSa()
{
    if (m_window)
        m_window->setSa(m_sa->frequency(), m_sa->describe());
}

void PracticeLink::tellTarget()
{
    if (!m_window)
        return;
    if (m_hasTarget)
        m_window->setTarget(m_targetCents, m_targetName);
    else
        m_window->setTarget(std::nullopt, {});
}
