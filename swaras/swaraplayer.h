// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <vector>

namespace synth {
struct Sound;
}
class Player;

// The Swaras window's sound: a swara from Sa (Sa, the swara, then both, as
// Play sounds an interval), or an aaroh or avaroh, a swara after another at
// the musician's pace. It has a player of its own, which loads the sound
// plugin at its first play; a new play stops the last. It plays over the
// drone, which has its own stream.
class SwaraPlayer : public QObject
{
    Q_OBJECT

public:
    explicit SwaraPlayer(QObject *parent = nullptr);

    void playSwara(double ratio, double sa);
    // `pace` in swaras a minute.
    void playPhrase(const std::vector<double> &ratios, double sa, int pace);
    void stop();

    // For tests: the player, to play through an output of the test's own.
    Player *player() const { return m_player; }

signals:
    // Nothing is heard, and why, in words for the musician.
    void failed(const QString &why);

private:
    void play(synth::Sound sound);

    Player *m_player;
};
