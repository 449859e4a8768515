// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "sound/soundoutput.h"

#include <QObject>
#include <QString>

#include <functional>

namespace calc {
struct Answer;
}
namespace synth {
struct Sound;
}
class Player;
class SaModel;

// Sounds the interval of an answer from Sa: Sa, its tone, then both; or the
// interval against its nearest equal-tempered neighbour; or Sa alone. Sa is
// the model's; a new Sa stops what sounds from the old one.
class IntervalPlayer : public QObject
{
    Q_OBJECT

public:
    // `playerName` is its player's object name, which tests find it by.
    IntervalPlayer(const SaModel *sa, QObject *parent = nullptr,
                   const QString &playerName = QStringLiteral("answerPlayer"));

    // What Play and Play against equal temperament would do with an interval.
    struct Offer {
        bool play = false;
        bool againstEqualTemperament = false;
        // What each does, or why it cannot, for the words on the answer.
        QString words;
    };
    Offer offer(const calc::Answer &answer) const;

    void play(const calc::Answer &answer);
    void playAgainstEqualTemperament(const calc::Answer &answer);
    // Sa alone, for as long as an interval's Play: the pitch to tune to.
    void playSa();
    // Stops what sounds; no failure of an earlier play is reported after it.
    void stop();

signals:
    // Nothing is heard: the interval cannot be played, or no sound could be
    // made. The message is for the user.
    void failed(const QString &message);

private:
    // Which sound a Play makes: what it plays, and the numbers that shape it.
    struct SoundId {
        enum class Kind { Interval, AgainstEqualTemperament, Sa } kind;
        double ratio;
        double equalTemperedRatio;
        double sa;
        bool operator==(const SoundId &) const = default;
    };
    // Plays the sound that `make` makes for `id`; the same Play again (a key
    // pressed many times, or held down) plays the sound made last.
    void start(const SoundId &id, const std::function<synth::Sound()> &make);

    const SaModel *m_sa;
    Player *m_player;
    // The sound made last (an interval's is about 400 KB), and what for.
    SoundId m_madeFor{};
    SoundOutput::Samples m_made;
};
