// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "drone/dronesettings.h"
#include "sound/soundfailure.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class SaModel;
class StreamOutput;
class StreamPlayer;
class TanpuraSource;

// The tanpura drone as the windows see it: whether it plays, its strings,
// cycle and volume, the Sa it follows, and what went wrong. There is one for
// the program; each window that offers the drone shares it, and its action
// ("Drone", checkable, Ctrl+D wherever the focus is in that window).
//  - It plays until it is switched off, or its window closes; a new Sa (and
//    the Sa that the chooser shows while it is open), or a new choice of
//    strings or cycle, is heard from the next pluck, and a new volume at
//    once.
//  - Its stream at the sound server is held only while it plays; the sound
//    plugin is loaded at the first start, and not before.
//  - When the sound cannot start or is cut off, it stops, and its words say
//    why until it is switched on again.
class Drone : public QObject
{
    Q_OBJECT

public:
    Drone(const SaModel *sa, QObject *parent = nullptr);
    ~Drone() override;
    Drone(const Drone &) = delete;
    Drone &operator=(const Drone &) = delete;

    // "Drone": checked while it plays. Each window that offers the drone
    // adds it (QWidget::addAction), and so takes Ctrl+D.
    QAction *action() const { return m_action; }

    bool isPlaying() const { return m_playing; }
    void setPlaying(bool playing);

    const DroneChoices &choices() const { return m_choices; }
    // New strings, cycle or volume, kept in the user's settings; says why
    // they could not be kept (they apply all the same), or nothing.
    QString choose(const DroneChoices &choices);
    // Heard, not kept: what a chooser shows while it is open. choose() keeps
    // it, revert() goes back to what is kept.
    void preview(const DroneChoices &choices);
    void revert();
    // Why a stored choice was set aside, or why the last could not be kept.
    QString notice() const { return m_notice; }

    // The strings in the order plucked: "Pa–Sa–Sa–Sa".
    static QString pattern(synth::FirstString first);
    // While it plays, what and on what: "Drone: Pa–Sa–Sa–Sa on Sa C♯3
    // (kali 1, 138.59 Hz)"; after a failure, why it stopped; else nothing.
    QString words() const;

    // Plays through `output` from now on instead of the plugin's (for tests).
    void setOutput(std::unique_ptr<StreamOutput> output);

signals:
    // Whether it plays, its choices or its words changed.
    void changed();

private:
    void start();
    void stop();
    void failed(SoundFailure failure);
    void retune();
    synth::TanpuraTuning tuning() const;

    const SaModel *m_sa;
    QAction *m_action;
    StreamPlayer *m_player;
    std::shared_ptr<TanpuraSource> m_source; // while it plays
    DroneChoices m_choices;                  // kept
    DroneChoices m_heard;                    // what plays: the kept choices, or a preview
    QString m_notice;
    QString m_failure;
    bool m_playing = false;
};
