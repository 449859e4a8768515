// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "window/practicelink.h"

#include "calc/description.h"
#include "drone/dronecontrols.h"
#include "practice/practicewindow.h"
#include "sa/samodel.h"
#include "sound/soundfactory.h"
#include "sound/soundplugin.h"
#include "window/intervalplayer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// An entry that has no exact ratio to name it is named as it was read, and a
// long one cut short; so is one whose exact ratio has a number of 20 digits,
// which no one reads.
constexpr qsizetype kLongestName = 24;
constexpr std::uint64_t kTwentyDigits = 10'000'000'000'000'000'000ULL;

} // namespace

PracticeLink::PracticeLink(const SaModel *sa, Drone *drone, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_sa(sa)
    , m_drone(drone)
    , m_mainWindow(mainWindow)
    , m_player(new IntervalPlayer(sa, this, QStringLiteral("practicePlayer")))
{
    connect(sa, &SaModel::changed, this, &PracticeLink::tellSa);
    connect(m_player, &IntervalPlayer::failed, this, [this](const QString &message) {
        if (m_window)
            m_window->tellSound(message);
    });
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
        window = new PracticeWindow([factory] { return factory ? factory->newInput() : nullptr; },
                                    factory ? &factory->played() : nullptr);
        m_window = window;
        // Not the main window's child, so given its icon, for the title bar and
        // the task bar.
        window->setWindowIcon(m_mainWindow->windowIcon());
        // The one drone of the program, as the Sa chooser offers it, but each
        // choice kept as it is made: this window has no OK to wait for.
        window->addControls(new DroneControls(m_drone, DroneControls::Keeping::AtOnce));
        connect(window, &PracticeWindow::playTargetAsked, this, &PracticeLink::playTarget);
        connect(window, &PracticeWindow::playSaAsked, m_player, &IntervalPlayer::playSa);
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
    m_player->stop();
    if (m_window)
        m_window->close();
}

void PracticeLink::setTarget(const calc::Description &description)
{
    if (!description.answer)
        return;
    QString name;
    if (description.exact && description.saysExact() &&
        description.exact->numerator < kTwentyDigits &&
        description.exact->denominator < kTwentyDigits) {
        name = QStringLiteral("%1/%2")
                   .arg(description.exact->numerator)
                   .arg(description.exact->denominator);
    } else {
        name = QString::fromStdString(description.reading.readAs);
        if (name.size() > kLongestName)
            name = name.left(kLongestName - 1) + QChar(0x2026);
    }
    m_targets = {PracticeTarget{description.cents(), name}};
    tellTarget();
}

void PracticeLink::clearTarget()
{
    // An edit in the main window is no choice of what to sing against: a set
    // chosen since the answer came stays.
    if (!m_targets.isEmpty() && !m_targets.front().set.isEmpty())
        return;
    m_targets.clear();
    tellTarget();
}

void PracticeLink::practise(const raga::SwaraSet &set)
{
    m_targets = practiceTargets(set);
    tellTarget();
    open();
}

void PracticeLink::playTarget(const PracticeTarget &target)
{
    // As the main window plays an answer: the ratio as the entry box would
    // give it.
    if (const std::optional<calc::Answer> answer =
            calc::answerFor(static_cast<float>(std::exp2(target.cents / 1200.0))))
        m_player->play(*answer);
}

void PracticeLink::tellSa()
{
    if (m_window)
        m_window->setSa(m_sa->frequency(), m_sa->describe());
}

void PracticeLink::tellTarget()
{
    if (m_window)
        m_window->setTargets(m_targets);
}
