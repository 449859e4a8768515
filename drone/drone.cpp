// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "drone/drone.h"

#include "drone/tanpurasource.h"
#include "sa/samodel.h"
#include "sound/streamplayer.h"

#include <QAction>
#include <QSignalBlocker>

// Starts with the kept choices both kept and heard, so revert() does nothing until a preview. A
// notice about set-aside stored values is also logged at once with qWarning.
Drone::Drone(const SaModel *sa, QObject *parent)
    : QObject(parent)
    , m_sa(sa)
    , m_action(new QAction(tr("Drone"), this))
    , m_player(new StreamPlayer(this))
{
    const DroneSettings stored = DroneSettings::load();
    m_choices = stored.choices;
    m_heard = stored.choices;
    m_notice = stored.notice;
    if (!m_notice.isEmpty())
        qWarning("Veltrane: %s", qPrintable(m_notice));

    m_action->setObjectName(QStringLiteral("droneAction"));
    m_action->setCheckable(true);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // With the window context, Ctrl+D reaches the action in each window that has added it,
    // wherever the focus is inside that window.
    m_action->setShortcutContext(Qt::WindowShortcut);
    m_action->setToolTip(tr("A tanpura on Sa, for as long as you practise (Ctrl+D)"));
    connect(m_action, &QAction::triggered, this, &Drone::setPlaying);
    connect(m_player, &StreamPlayer::failed, this, &Drone::failed);
    // A new Sa goes to the playing source through retune(); while stopped it only emits changed(),
    // so the words are redrawn.
    connect(m_sa, &SaModel::heardChanged, this, &Drone::retune);
}

// The stream ends here, while the application (and the sound library's
// connection) still lives.
Drone::~Drone() { m_player->stop(); }

// Stopping while stopped does nothing, and starting while playing does nothing. The action is
// checked again from m_playing under a blocker, because a call that came from a window's check box
// has not moved the action itself.
void Drone::setPlaying(bool playing)
{
    if (playing)
        start();
    else if (m_playing)
        stop();
    const QSignalBlocker quiet(m_action);
    m_action->setChecked(m_playing);
}

void Drone::start()
{
    if (m_playing)
        return;
    // Clears the last failure so that words() names the pattern again.
    m_failure.clear();
    // Each start makes a fresh source from the heard choices and the current Sa, so the stream
    // begins with a first pluck.
    m_source = std::make_shared<TanpuraSource>(StreamPlayer::kSampleRate, tuning());
    m_player->start(m_source);
    m_playing = true;
    emit changed();
}

void Drone::stop()
{
    m_player->stop();
    m_source.reset();
    m_playing = false;
    emit changed();
}

// Stops as stop() does, but also keeps the reason and unchecks the action; words() then returns
// that reason until the next start.
void Drone::failed(SoundFailure failure)
{
    switch (failure) {
    case SoundFailure::NoOutput:
        m_failure = tr("The drone did not start: no sound output found; check that a sound "
                       "server (PipeWire or PulseAudio) runs for this desktop session");
        break;
    case SoundFailure::NoAnswer:
        m_failure = tr("The drone stopped: the sound server does not answer; if this lasts, "
                       "restart it (or log in again)");
        break;
    case SoundFailure::CutOff:
        m_failure = tr("The drone stopped: the sound server went away; Ctrl+D starts it again");
        break;
    }
    m_player->stop();
    m_source.reset();
    m_playing = false;
    const QSignalBlocker quiet(m_action);
    m_action->setChecked(false);
    emit changed();
}

QString Drone::choose(const DroneChoices &choices)
{
    m_choices = choices;
    m_heard = choices;
    // The choices already apply; the returned notice only says whether the settings file kept
    // them.
    m_notice = DroneSettings::save(choices);
    retune();
    return m_notice;
}

void Drone::preview(const DroneChoices &choices)
{
    m_heard = choices;
    retune();
}

void Drone::revert()
{
    // Nothing was previewed: no retune and no changed().
    if (m_heard == m_choices)
        return;
    m_heard = m_choices;
    retune();
}

void Drone::retune()
{
    if (m_source)
        m_source->retune(tuning());
    emit changed();
}

synth::TanpuraTuning Drone::tuning() const
{
    synth::TanpuraTuning tuning;
    tuning.sa = m_sa->heardFrequency();
    tuning.firstString = m_heard.firstString;
    tuning.cycleSeconds = m_heard.cycleSeconds;
    // The percent becomes a fraction: 50 gives 0.5.
    tuning.volume = m_heard.volumePercent / 100.0;
    return tuning;
}

QString Drone::pattern(synth::FirstString first)
{
    return DroneSettings::name(first) + QStringLiteral("\u2013Sa\u2013Sa\u2013Sa");
}

QString Drone::words() const
{
    if (m_playing)
        return tr("Drone: %1 on Sa %2").arg(pattern(m_heard.firstString), m_sa->describeHeard());
    return m_failure;
}

void Drone::setOutput(std::unique_ptr<StreamOutput> output)
{
    m_player->setOutput(std::move(output));
}
