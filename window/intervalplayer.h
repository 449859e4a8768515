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

// Sounds the interval of an answer from Sa: Sa, its tone, then both; or the
// interval against its nearest equal-tempered neighbour. Sa is the user's,
// read from their settings when it is first needed (start-up does not pay
// for it), middle C until they set one.
class IntervalPlayer : public QObject
{
    Q_OBJECT

public:
    explicit IntervalPlayer(QObject *parent = nullptr);

    // What Play and Play against equal temperament would do with an interval.
    struct Offer {
        bool play = false;
        bool againstEqualTemperament = false;
        // What each does, or why it cannot, for the words on the answer. The
        // first such words after a stored Sa was set aside, or could not be
        // kept, say so.
        QString words;
    };
    Offer offer(const calc::Answer &answer);

    // Sa's frequency, and the reference pitch for A4 it was chosen at.
    double sa();
    double reference();
    // Sets Sa for every later Play and keeps it in the user's settings; says
    // in the words on the answer if it could not be kept. Returns why not,
    // or nothing.
    QString setSa(double frequency, double reference);

    void play(const calc::Answer &answer);
    void playAgainstEqualTemperament(const calc::Answer &answer);
    // A second of Sa alone, to check it.
    void playSa(double frequency);
    // Stops what sounds; no failure of an earlier play is reported after it.
    void stop();

signals:
    // Nothing is heard: the interval cannot be played, or no sound could be
    // made. The message is for the user.
    void failed(const QString &message);

private:
    // Which sound a Play makes: what it plays, and the numbers that shape it.
    struct SoundId {
        enum class Kind { Interval, AgainstEqualTemperament, Tone } kind;
        double ratio;
        double equalTemperedRatio;
        double sa;
        bool operator==(const SoundId &) const = default;
    };
    // Plays the sound that `make` makes for `id`; the same Play again (a key
    // pressed many times, or held down) plays the sound made last.
    void start(const SoundId &id, const std::function<synth::Sound()> &make);
    void loadSa();

    Player *m_player;
    bool m_saLoaded = false;
    double m_sa = 0.0;
    double m_reference = 0.0;
    QString m_notice; // to be said once in the words on an answer
    // The sound made last (an interval's is about 400 KB), and what for.
    SoundId m_madeFor{};
    SoundOutput::Samples m_made;
};
