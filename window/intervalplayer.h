// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace calc {
struct Answer;
}
namespace synth {
struct Sound;
}
class Player;

// Sounds the interval of an answer from Sa: Sa, its tone, then both; or the
// interval against its nearest equal-tempered neighbour.
class IntervalPlayer : public QObject
{
    Q_OBJECT

public:
    explicit IntervalPlayer(QObject *parent = nullptr);

    // Why the interval would not sound, in plain words; empty when it would.
    static QString whyNotPlayed(const calc::Answer &answer);
    static QString whyNotPlayedAgainstEqualTemperament(const calc::Answer &answer);
    // What Play and Play against equal temperament do with the interval, or
    // why they do not, in a line for the words on the answer.
    static QString description(const calc::Answer &answer);

    void play(const calc::Answer &answer);
    void playAgainstEqualTemperament(const calc::Answer &answer);
    // Stops what sounds; no failure of an earlier play is reported after it.
    void stop();

signals:
    // Nothing is heard: the interval cannot be played, or no sound could be
    // made. The message is for the user.
    void failed(const QString &message);

private:
    void start(synth::Sound sound);

    Player *m_player;
};
